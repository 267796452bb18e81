#version 430
// Lists the candidate points of each sweep of a batch. Two groups share a sweep's slabs and fill its slots from either
// end.

layout(local_size_x = 32) in;

#include "Kernel.glsl"

#define BIN_TABLE_BINDING 6
#define BOXES_BINDING 4
#define ELEMENTS_BINDING 1
#include "SweepQuery.glsl"

layout(std430, binding = 2) readonly buffer WorkPrefixBuffer { uint workPrefix[]; };
layout(std430, binding = 3) writeonly buffer CandidatesBuffer { uint candidates[]; };
layout(std430, binding = 5) readonly buffer CountsBuffer { uint counts[]; };

uniform uint nQueries;
uniform uint nElementsPerPrefixSumIncrement;
uniform uint firstQueryIndexAbsolute;
uniform uint firstQueryIndexRelativeToLink;
uniform uint lastPrefixOfPreviousBatch;

shared uint listed;

void main()
{
    uint sweep = firstQueryIndexRelativeToLink + min(GroupIndex(), nQueries - 1u);
    uint count = GroupIndex() < nQueries ? counts[sweep] : 0u;
    uint unitsBefore = sweep == 0u ? 0u : workPrefix[sweep - 1u] - lastPrefixOfPreviousBatch;
    uint firstSlot = unitsBefore * nElementsPerPrefixSumIncrement;

    if (gl_LocalInvocationID.x == 0u)
        listed = 0u;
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
                candidates[firstSlot + (gl_WorkGroupID.z == 0u ? place : count - 1u - place)] = point;
        }
    }
}
