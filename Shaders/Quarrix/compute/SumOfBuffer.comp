#version 430
// Adds all words to a 64-bit sum.

layout(local_size_x = 512) in;

#include "Kernel.glsl"

layout(std430, binding = 0) readonly buffer ValuesBuffer { uint values[]; };
layout(std430, binding = 1) buffer Sum { uint low; uint high; };

uniform uint nElements;

void main()
{
    uint i = InvocationIndex();
    if (i >= nElements)
        return;
    uint value = values[i];
    if (value != 0u && atomicAdd(low, value) > ~value)
        atomicAdd(high, 1u);
}
