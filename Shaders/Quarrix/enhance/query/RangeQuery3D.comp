#version 430
// Lists the candidate points of each sweep of a batch: those that its count kept, or else those that a search finds
// again.

// As many lanes as the count has, to read back what each of them kept.
layout(local_size_x = 8) in;

#include "Kernel.glsl"

#define BIN_TABLE_BINDING 6
#define BOXES_BINDING 4
#define ELEMENTS_BINDING 1
#include "SweepQuery.glsl"

layout(std430, binding = 2) readonly buffer WorkPrefixBuffer { uint workPrefix[]; };
layout(std430, binding = 3) writeonly buffer CandidatesBuffer { uint candidates[]; };
layout(std430, binding = 5) readonly buffer CountsBuffer { uint counts[]; };
// What the count kept; see RangeQuery3DCounts.comp.
layout(std430, binding = 7) readonly buffer FoundPointsBuffer { uint foundPoints[]; };
layout(std430, binding = 8) readonly buffer LaneCountsBuffer { uint laneCounts[]; };
layout(std430, binding = 9) readonly buffer CompleteBuffer { uint complete[]; };

uniform uint nQueries;
uniform uint nElementsPerPrefixSumIncrement;
uniform uint firstQueryIndexAbsolute;
uniform uint firstQueryIndexRelativeToLink;
uniform uint lastPrefixOfPreviousBatch;
uniform uint foundPerLane;

shared uint listed;

void main()
{
    uint sweep = firstQueryIndexRelativeToLink + min(GroupIndex(), nQueries - 1u);
    uint count = GroupIndex() < nQueries ? counts[sweep] : 0u;
    uint unitsBefore = sweep == 0u ? 0u : workPrefix[sweep - 1u] - lastPrefixOfPreviousBatch;
    uint firstSlot = unitsBefore * nElementsPerPrefixSumIncrement;

    if (gl_LocalInvocationID.x == 0u)
        listed = 0u;
    // The same for the whole group.
    if (count != 0u && foundPerLane != 0u && complete[sweep] != 0u)
    {
        barrier();
        uint lane = gl_LocalInvocationID.x;
        uint found = laneCounts[sweep * gl_WorkGroupSize.x + lane];
        uint place = found != 0u ? atomicAdd(listed, found) : 0u;
        for (uint j = 0u; j < found; ++j)
            candidates[firstSlot + place + j] = foundPoints[(sweep * foundPerLane + j) * gl_WorkGroupSize.x + lane];
        return;
    }

    FindCellsOfSweep(count != 0u, firstQueryIndexAbsolute + GroupIndex());
    uint rangeCount = pointRangeCount;
    for (uint r = 0u; r < rangeCount; ++r)
    {
        uvec2 range = pointRanges[r];
        for (uint point = range.x + gl_LocalInvocationID.x; point < range.x + range.y; point += gl_WorkGroupSize.x)
        {
            if (count <= kCrowdedCutoff && !IsNearSweep(points[point].xyz))
                continue;
            uint place = atomicAdd(listed, 1u);
            if (place < count)
                candidates[firstSlot + place] = point;
        }
    }
}
