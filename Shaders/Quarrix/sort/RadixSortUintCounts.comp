#version 430

#include "RadixCounts.glsl"
