#version 430
// Looks up which of the rejected edges each triangle side is.

layout(local_size_x = 256) in;

#include "Kernel.glsl"
#include "RejectedEdgeTable.glsl"

layout(std430, binding = 0) readonly buffer KeysBuffer { uvec2 keys[]; };
layout(std430, binding = 2) writeonly buffer RejectedIndicesBuffer { uint rejectedIndices[]; };

uniform uint nEdges;

uint Find(uvec2 key)
{
    for (uint slot = FirstSlot(key, hashtableSize);; slot = NextSlot(slot, hashtableSize))
    {
        RejectedEdge entry = table[slot];
        if (entry.index == kEmptySlot)
            return kNoEdge;
        if (uvec2(entry.first, entry.second) == key)
            return entry.index;
    }
}

void main()
{
    uint side = InvocationIndex();
    if (side >= nEdges)
        return;
    rejectedIndices[side] = IsValidEdge(keys[side]) ? Find(keys[side]) : kNoEdge;
}
