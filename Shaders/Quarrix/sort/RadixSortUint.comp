#version 430

#include "RadixScatter.glsl"
