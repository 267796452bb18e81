#version 430

#define FLOAT_KEYS
#include "RadixCounts.glsl"
