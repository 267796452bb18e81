// Measures the candidates of a unit against its sweep and lowers their distance words. The including kernel defines
// DistanceToSweep.

#include "EngineToolProfile.glsl"
#include "LoopBudget.glsl"
#include "WorkUnit.glsl"

uniform uint finalSweep;
uniform float finalSweepFraction;
// After an invocation ran out of its loop budget, the host measures the batch again in shares: a dispatch takes of
// each unit's candidates only every SlotShares-th, from the SlotShare-th on, and deals them out to the invocations of
// the group in turn. With as many shares as an invocation takes candidates, it takes one; with as many as a unit
// holds, the group takes one. C++ twin: ToolsweepProjection::ProjectBatch.
uniform uint SlotShares;
uniform uint SlotShare;

struct SweepDistance
{
    float distance; // Negative inside the sweep.
    vec3 normal;    // Out of the sweep; of any length.
};

const SweepDistance kOutOfReach = SweepDistance(kFar, vec3(0.0, 0.0, 1.0));

// A distance above `ceiling` is of no interest and need not be exact.
SweepDistance DistanceToSweep(Sweep sweep, uint element, vec3 point, float ceiling);

// The grid was cut, and the candidates were found, by the chords of an arc. The arc itself takes their place as long as
// it stays well within reach of them.
Sweep LoadTrueSweep(uint element)
{
    Sweep sweep = LoadSweepAbout(element, tool.revolveAxis);
    sweep.bulge = TrueBulge(element, sweep, maxError);
    return sweep;
}

void main()
{
    WorkUnit unit = FindWorkUnit();
    float fraction = unit.element == finalSweep ? finalSweepFraction : 1.0;
    Sweep sweep = Shortened(LoadTrueSweep(unit.element), fraction);

    const uint shares = max(SlotShares, 1u);
    BeginLoopBudget(unit.element, unit.firstSlot);
    for (uint slot = unit.firstSlot + SlotShare + gl_LocalInvocationID.x * shares; slot < unit.endSlot;
         slot += gl_WorkGroupSize.x * shares)
    {
        WorkOn(unit.element, slot);
        uint point = candidates[slot];
        vec3 position = points[point].xyz;
        int least = distances[point];
        float ceiling = min(maxError, DecodeClearance(least + 2 * TieTolerance()));

        SweepDistance found = kOutOfReach;
        if (fraction > 0.0 && !IsPadding(position))
            found = DistanceToSweep(sweep, unit.element, position, ceiling);
        // A distance whose search ran out, or whose loops the driver stopped, may be wrong; the slot and those after
        // it bid for nothing, and the host measures them again.
        if (LoopsCutShort())
            found = kOutOfReach;

        int clearance = found.distance <= ceiling ? EncodeClearance(found.distance) : kNoSurface;
        results[slot] = SlotResult(clearance, EncodeDirection(-found.normal));
        if (clearance < least)
            atomicMin(distances[point], clearance);
    }
}
