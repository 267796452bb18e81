#version 430
// Packs the valid edge records, in order, each with its index.

layout(local_size_x = 256) in;

#include "Kernel.glsl"
#include "ValidEdgesOfGroup.glsl"

layout(std430, binding = 1) readonly buffer CountPrefixBuffer { uint countPrefix[]; };
layout(std430, binding = 2) writeonly buffer ValidEdgesBuffer { uvec2 validEdges[]; };
layout(std430, binding = 3) writeonly buffer ValidIndicesBuffer { uint validIndices[]; };

void main()
{
    if (!FindValidEdges())
        return;
    uint to = countPrefix[GroupIndex()] - ValidEdgesFromHere();
    validEdges[to] = edges[InvocationIndex()];
    validIndices[to] = InvocationIndex();
}
