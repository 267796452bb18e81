// Measures the candidates of a unit against its sweep and lowers their distance words. The including kernel defines
// DistanceToSweep.

#include "EngineToolProfile.glsl"
#include "LoopBudget.glsl"
#include "WorkUnit.glsl"

uniform uint finalSweep;
uniform float finalSweepFraction;
// After an invocation ran out of its loop budget, the host measures the batch again in shares: a dispatch takes of
// each invocation's candidates only every SlotShares-th, from the SlotShare-th on. C++ twin:
// ToolsweepProjection::ProjectBatch.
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
    for (uint slot = unit.firstSlot + gl_LocalInvocationID.x + SlotShare * gl_WorkGroupSize.x; slot < unit.endSlot;
         slot += shares * gl_WorkGroupSize.x)
    {
        WorkOn(unit.element, slot);
        uint point = candidates[slot];
        vec3 position = points[point].xyz;
        int least = distances[point];
        float ceiling = min(maxError, DecodeClearance(least + 2 * TieTolerance()));

        SweepDistance found = kOutOfReach;
        if (fraction > 0.0 && !IsPadding(position))
            found = DistanceToSweep(sweep, unit.element, position, ceiling);
        // A distance whose search ran out may be wrong; the slot and those after it bid for nothing, and the host
        // measures them again.
        if (OutOfBudget())
            found = kOutOfReach;

        int clearance = found.distance <= ceiling ? EncodeClearance(found.distance) : kNoSurface;
        results[slot] = SlotResult(clearance, EncodeDirection(-found.normal));
        if (clearance < least)
            atomicMin(distances[point], clearance);
    }
}
