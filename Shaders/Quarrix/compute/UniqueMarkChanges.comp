#version 430
// Marks the first of every run of equal sorted values.

layout(local_size_x = 512) in;

#include "Kernel.glsl"

layout(std430, binding = 0) readonly buffer ValuesBuffer { uint values[]; };
layout(std430, binding = 1) writeonly buffer MarksBuffer { uint marks[]; };

uniform uint nElements;

void main()
{
    uint i = InvocationIndex();
    if (i >= nElements)
        return;
    marks[i] = uint(i == 0u || values[i] != values[i - 1u]);
}
