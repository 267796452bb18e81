#version 430
// Counts the point ranges of each crowded sweep.

layout(local_size_x = 32) in;

#include "Kernel.glsl"

#define ELEMENTS_BINDING 6
#include "CrowdedSweepQuery.glsl"

layout(std430, binding = 3) writeonly buffer RangeCountsBuffer { uint rangeCounts[]; };

void main()
{
    if (FindRangesOfCrowdedSweep() && gl_LocalInvocationID.x == 0u)
        rangeCounts[CrowdedIndex()] = pointRangeCount;
}
