#version 430
// Inverts a mapping; entries that point beyond the output, such as those of padding, are left out.

layout(local_size_x = 256) in;

#include "Kernel.glsl"

layout(std430, binding = 0) readonly buffer MappingBuffer { uint mapping[]; };
layout(std430, binding = 1) writeonly buffer ReversedBuffer { uint reversed[]; };

uniform uint nElements;
uniform uint nOutputElements;

void main()
{
    uint i = InvocationIndex();
    if (i >= nElements)
        return;
    uint to = mapping[i];
    if (to < nOutputElements)
        reversed[to] = i;
}
