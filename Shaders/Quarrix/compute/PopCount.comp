#version 430

layout(local_size_x = 256) in;

#include "Kernel.glsl"

layout(std430, binding = 0) readonly buffer BitsBuffer { uint bits[]; };
layout(std430, binding = 1) writeonly buffer CountsBuffer { uint counts[]; };

uniform uint nElements;

void main()
{
    uint i = InvocationIndex();
    if (i >= nElements)
        return;
    counts[i] = uint(bitCount(bits[i]));
}
