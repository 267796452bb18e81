#version 430
// The rejected edges stand again, numbered behind the new candidates.

layout(local_size_x = 256) in;

#include "Kernel.glsl"
#include "EdgeKey.glsl"

layout(std430, binding = 0) writeonly buffer EdgeIdsBuffer { uint edgeIds[]; };
layout(std430, binding = 1) readonly buffer RejectedIndicesBuffer { uint rejectedIndices[]; };

uniform uint nRejectedEdgeIndices;
uniform uint indexOffset;

void main()
{
    uint side = InvocationIndex();
    if (side >= nRejectedEdgeIndices)
        return;
    if (rejectedIndices[side] != kNoEdge)
        edgeIds[side] = indexOffset + rejectedIndices[side];
}
