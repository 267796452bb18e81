#version 430
// Gives each point the projection of the sweep that came nearest. Sweeps that coincide there are told apart by their
// element and not by chance: in the first phase they bid for the point, in the second the winner writes it.

// A unit holds tens of candidates of one sweep, which every invocation loads: a renderer that runs a group in vectors
// of eight on one processor thread spends least on that with one vector a group.
layout(local_size_x = 8) in;

#include "Kernel.glsl"
#include "WorkUnit.glsl"

uniform uint collisionTypes;
uniform bool firstPhase;

void Bid(uint slot, uint point, uint element)
{
    int clearance = results[slot].clearance;
    int limit = distances[point] + TieTolerance();
    if (clearance == kNoSurface || clearance > limit)
        return;
    bool holderKeepsIt = projections[point].clearance <= limit && int(projections[point].element) < int(element);
    if (!holderKeepsIt)
        atomicMin(projections[point].claim, element);
}

void main()
{
    WorkUnit unit = FindWorkUnit();
    uint element = unit.element | (HasElementType(collisionTypes, elements[unit.element].code) ? kCollisionBit : 0u);

    for (uint slot = unit.firstSlot + gl_LocalInvocationID.x; slot < unit.endSlot; slot += gl_WorkGroupSize.x)
    {
        uint point = candidates[slot];
        if (firstPhase)
            Bid(slot, point, element);
        else if (projections[point].claim == element)
            projections[point] = Projection(results[slot].clearance, results[slot].normal, element, kUnclaimed);
    }
}
