#version 430
// A rejected edge is no new candidate: its centre has been projected already.

layout(local_size_x = 256) in;

#include "Kernel.glsl"
#include "EdgeKey.glsl"

layout(std430, binding = 0) writeonly buffer KeysBuffer { uvec2 keys[]; };
layout(std430, binding = 1) readonly buffer RejectedIndicesBuffer { uint rejectedIndices[]; };

uniform uint nRejectedEdgeIndices;

void main()
{
    uint side = InvocationIndex();
    if (side >= nRejectedEdgeIndices)
        return;
    if (rejectedIndices[side] != kNoEdge)
        keys[side] = kInvalidEdgeKey;
}
