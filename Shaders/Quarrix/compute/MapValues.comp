#version 430
// Replaces each value by its entry in a mapping; 0xFFFFFFFF stands for no value and stays.

layout(local_size_x = 512) in;

#include "Kernel.glsl"

layout(std430, binding = 0) buffer ValuesBuffer { uint values[]; };
layout(std430, binding = 1) readonly buffer MappingBuffer { uint mapping[]; };

uniform uint nElements;

void main()
{
    uint i = InvocationIndex();
    if (i >= nElements)
        return;
    uint value = values[i];
    if (value != 0xFFFFFFFFu)
        values[i] = mapping[value];
}
