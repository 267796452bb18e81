#version 430
// Turns the inclusive prefix sum of counts into the list of element indices, each repeated by its count.

layout(local_size_x = 256) in;

#include "Kernel.glsl"

layout(std430, binding = 0) readonly buffer PrefixBuffer { uint prefix[]; };
layout(std430, binding = 1) writeonly buffer IndicesBuffer { uint indices[]; };

uniform uint nElements;

void main()
{
    uint i = InvocationIndex();
    if (i >= nElements)
        return;
    uint end = prefix[i];
    for (uint slot = i == 0u ? 0u : prefix[i - 1u]; slot < end; ++slot)
        indices[slot] = i;
}
