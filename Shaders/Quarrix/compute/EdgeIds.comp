#version 430
// Gives every edge record the index of the first record of the same edge. A slot of the table holds a record index,
// so that whole keys are compared although only single words can be exchanged atomically. The first pass finds each
// record's slot, the second reads what the slot ended up with: the ids do not depend on the order of execution.

layout(local_size_x = 256) in;

#include "Kernel.glsl"
#include "EdgeKey.glsl"

layout(std430, binding = 0) readonly buffer EdgesBuffer { uvec2 edges[]; };
layout(std430, binding = 1) buffer IdsBuffer { uint ids[]; };
layout(std430, binding = 2) buffer TableBuffer { uint table[]; };

uniform uint nElements;
uniform uint hashtableSize;
uniform bool firstPhase;

uint Insert(uint record)
{
    uvec2 key = EdgeKey(edges[record]);
    uint slot = FirstSlot(key, hashtableSize);
    for (;;)
    {
        uint occupant = atomicCompSwap(table[slot], kEmptySlot, record);
        if (occupant == kEmptySlot || EdgeKey(edges[occupant]) == key)
            break;
        slot = NextSlot(slot, hashtableSize);
    }
    atomicMin(table[slot], record);
    return slot;
}

void main()
{
    uint record = InvocationIndex();
    if (record >= nElements)
        return;
    if (firstPhase)
        ids[record] = Insert(record);
    else
        ids[record] = table[ids[record]];
}
