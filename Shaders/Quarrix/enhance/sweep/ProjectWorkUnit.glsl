// Measures the candidates of a unit against its sweep and lowers their distance words. The including kernel defines
// DistanceToSweep.

#include "EngineToolProfile.glsl"
#include "LoopBudget.glsl"
#include "WorkUnit.glsl"

uniform uint finalSweep;
uniform float finalSweepFraction;
// After an invocation ran out of its loop budget, the host measures the batch again in shares: a dispatch takes of
// each unit's candidates only every SlotShares-th, from the SlotShare-th on, and deals them out to the invocations of
// the group in turn. With as many shares as an invocation takes candidates, it takes one. C++ twin:
// ToolsweepProjection::ProjectBatch.
uniform uint SlotShares;
uniform uint SlotShare;

struct SweepDistance
{
    float distance; // Negative inside the sweep.
    vec3 normal;    // Out of the sweep; of any length.
};

const SweepDistance kOutOfReach = SweepDistance(kFar, vec3(0.0, 0.0, 1.0));

// The grid was cut, and the candidates were found, by the chords of an arc. The arc itself takes their place as long as
// it stays well within reach of them.
Sweep LoadTrueSweep(uint element)
{
    Sweep sweep = LoadSweepAbout(element, tool.revolveAxis);
    sweep.bulge = TrueBulge(element, sweep, maxError);
    return sweep;
}

// The sweep of a unit, and how much of it is cut by now.
Sweep SweepOf(WorkUnit unit, out float fraction)
{
    fraction = unit.element == finalSweep ? finalSweepFraction : 1.0;
    return Shortened(LoadTrueSweep(unit.element), fraction);
}

// How far the search of one candidate has come, so that a later dispatch can take it up where it ran out of the loop
// budget. But for `probes`, its meaning is the kernel's own; a kernel whose search cannot stop halfway leaves it as
// it is given.
struct SearchProgress
{
    uint probes;   // The searches of the move that it has behind it; 0 for a search not begun.
    uint stage;    // Where the search stands, in the kernel's numbering.
    vec4 found[4]; // What the searches behind it found, as the kernel lays it out.
};

const SearchProgress kSearchNotBegun = SearchProgress(0u, 0u, vec4[4](vec4(0.0), vec4(0.0), vec4(0.0), vec4(0.0)));

// A distance above `ceiling` is of no interest and need not be exact. The search begins where `progress` stands and
// leaves it where it stopped: at the end, or before the search of the move that ran out.
SweepDistance DistanceToSweep(Sweep sweep, uint element, vec3 point, float ceiling, inout SearchProgress progress);

// A search that ran out while it was the only one that its invocation took is paused, with its slot, and the host
// takes it up again in a dispatch of its own (ToolsweepProjection::ProjectBatch). Of a list, the header counts the
// searches that it holds, or that it would hold with room for them all, and those that went no further in a whole
// budget, with the least element of theirs. C++ twins: ToolsweepProjection::PausedSearch and PausedSearches.
struct PausedSearch
{
    uint slot;
    SearchProgress progress;
};

layout(std430, binding = 10) readonly buffer ResumedSearchesBuffer
{
    uvec4 resumedHeader;
    PausedSearch resumed[];
};

layout(std430, binding = 12) buffer PausedSearchesBuffer
{
    uint pausedCount;
    uint stuckCount;
    uint firstStuckElement;
    PausedSearch paused[];
};

// How many searches of the list at ResumedSearchesBuffer this dispatch takes up, one a group; 0 when it measures the
// candidates of the batch. With `PausedOnly`, it measures only those that a search still holds.
uniform uint ResumedSearches;
uniform bool PausedOnly;

// The clearance of a slot whose search is paused, until it is taken up again; it bids for nothing.
const int kSearchPaused = kNoSurface + 1;

// Measures the candidate of a slot from where its search stands. A distance whose search ran out, or whose loops the
// driver stopped, may be wrong: when `mayPause`, the search is paused where it stands, unless it was taken up again
// and went no further in a whole budget, which no later dispatch could change; the slot then bids for nothing.
void Measure(WorkUnit unit, Sweep sweep, float fraction, uint slot, SearchProgress progress, bool mayPause)
{
    WorkOn(unit.element, slot);
    uint point = candidates[slot];
    vec3 position = points[point].xyz;
    int least = distances[point];
    float ceiling = min(maxError, DecodeClearance(least + 2 * TieTolerance()));

    SweepDistance found = kOutOfReach;
    const uint probesBefore = progress.probes;
    if (fraction > 0.0 && !IsPadding(position))
        found = DistanceToSweep(sweep, unit.element, position, ceiling, progress);

    int clearance = found.distance <= ceiling ? EncodeClearance(found.distance) : kNoSurface;
    if (LoopsCutShort())
    {
        const bool stuck = ResumedSearches > 0u && progress.probes == probesBefore;
        clearance = mayPause && !stuck ? kSearchPaused : kNoSurface;
        if (clearance == kSearchPaused)
        {
            uint index = atomicAdd(pausedCount, 1u);
            if (index < uint(paused.length()))
                paused[index] = PausedSearch(slot, progress);
        }
        else if (stuck)
        {
            atomicAdd(stuckCount, 1u);
            atomicMin(firstStuckElement, unit.element);
        }
    }
    results[slot] = SlotResult(clearance, EncodeDirection(-found.normal));
    if (clearance < least)
        atomicMin(distances[point], clearance);
}

// One paused search a group, so that no other invocation's loops count against it, with a whole budget.
void ResumeSearch()
{
    if (gl_LocalInvocationID.x != 0u || GroupIndex() >= ResumedSearches)
        return;
    PausedSearch search = resumed[GroupIndex()];
    WorkUnit unit = WorkUnitAt(search.slot / kSlotsPerUnit);
    float fraction;
    Sweep sweep = SweepOf(unit, fraction);
    BeginLoopBudget(unit.element, search.slot);
    Measure(unit, sweep, fraction, search.slot, search.progress, true);
}

void main()
{
    if (ResumedSearches > 0u)
    {
        ResumeSearch();
        return;
    }

    WorkUnit unit = FindWorkUnit();
    float fraction;
    Sweep sweep = SweepOf(unit, fraction);

    // An invocation that takes one candidate visits it even where the driver stops its loops, and pauses its search
    // if it runs out. One that takes several may leave the later ones unvisited; they bid for nothing, and the host
    // measures the batch again in finer shares.
    const uint shares = max(SlotShares, 1u);
    const bool takesOne = gl_WorkGroupSize.x * shares >= kSlotsPerUnit;
    BeginLoopBudget(unit.element, unit.firstSlot);
    for (uint slot = unit.firstSlot + SlotShare + gl_LocalInvocationID.x * shares; slot < unit.endSlot;
         slot += gl_WorkGroupSize.x * shares)
    {
        if (PausedOnly && results[slot].clearance != kSearchPaused)
            continue;
        Measure(unit, sweep, fraction, slot, kSearchNotBegun, takesOne);
    }
}
