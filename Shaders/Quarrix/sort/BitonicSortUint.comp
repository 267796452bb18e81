#version 430

#include "BitonicSort.glsl"
