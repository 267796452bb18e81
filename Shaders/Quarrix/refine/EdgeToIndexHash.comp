#version 430
// Enters the rejected edges, which are distinct, into the cleared table.

layout(local_size_x = 256) in;

#include "Kernel.glsl"
#include "RejectedEdgeTable.glsl"

layout(std430, binding = 0) readonly buffer EdgesBuffer { uvec2 edges[]; };

uniform uint nElements;

void main()
{
    uint edge = InvocationIndex();
    if (edge >= nElements)
        return;
    uvec2 key = edges[edge];
    uint slot = FirstSlot(key, hashtableSize);
    while (atomicCompSwap(table[slot].index, kEmptySlot, edge) != kEmptySlot)
        slot = NextSlot(slot, hashtableSize);
    table[slot].first = key.x;
    table[slot].second = key.y;
}
