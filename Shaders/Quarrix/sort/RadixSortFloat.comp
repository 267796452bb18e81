#version 430

#define FLOAT_KEYS
#include "RadixScatter.glsl"
