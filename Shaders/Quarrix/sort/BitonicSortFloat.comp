#version 430

#define FLOAT_KEYS
#include "BitonicSort.glsl"
