#version 430
// Flips flags between 0 and 1.

layout(local_size_x = 256) in;

#include "Kernel.glsl"

layout(std430, binding = 0) readonly buffer FlagsBuffer { uint flags[]; };
layout(std430, binding = 1) writeonly buffer InvertedBuffer { uint inverted[]; };

uniform uint nElements;

void main()
{
    uint i = InvocationIndex();
    if (i >= nElements)
        return;
    inverted[i] = uint(flags[i] == 0u);
}
