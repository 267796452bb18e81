#version 430
// Writes the points of the ranges into the candidate slots of their sweep. The groups along z share a sweep's ranges.

layout(local_size_x = 128) in;

#include "Kernel.glsl"

layout(std430, binding = 0) readonly buffer CrowdedSweepsBuffer { uint crowdedSweeps[]; };
layout(std430, binding = 2) readonly buffer WorkPrefixBuffer { uint workPrefix[]; };
layout(std430, binding = 3) writeonly buffer CandidatesBuffer { uint candidates[]; };
layout(std430, binding = 4) readonly buffer RangePrefixBuffer { uint rangePrefix[]; };
layout(std430, binding = 6) readonly buffer RangesBuffer { uvec2 ranges[]; };

uniform uint indexOfFirstCrowdedSweepToTransform;
uniform uint indexOfLastCrowdedSweepToTransform;
uniform uint lastPointsPrefixOfPrevBatch;
uniform uint prefixchunkSize;

void main()
{
    uint crowded = indexOfFirstCrowdedSweepToTransform + GroupIndex();
    if (crowded > indexOfLastCrowdedSweepToTransform)
        return;

    uint sweep = crowdedSweeps[crowded];
    uint firstSlot = (sweep == 0u ? 0u : workPrefix[sweep - 1u] - lastPointsPrefixOfPrevBatch) * prefixchunkSize;
    uint firstRange = crowded == 0u ? 0u : rangePrefix[crowded - 1u];
    for (uint r = firstRange + gl_WorkGroupID.z; r < rangePrefix[crowded]; r += gl_NumWorkGroups.z)
    {
        uvec2 range = ranges[r];
        uint before = r == firstRange ? 0u : ranges[r - 1u].y;
        for (uint k = gl_LocalInvocationID.x; k < range.y - before; k += gl_WorkGroupSize.x)
            candidates[firstSlot + before + k] = range.x + k;
    }
}
