#version 430
// Replaces the length of each range by the number of its sweep's points up to its end. A sweep has at most one range
// for each column of the bins, few enough for one invocation.

layout(local_size_x = 32) in;

#include "Kernel.glsl"

layout(std430, binding = 0) readonly buffer RangeCountsBuffer { uint rangeCounts[]; };
layout(std430, binding = 1) readonly buffer RangePrefixBuffer { uint rangePrefix[]; };
layout(std430, binding = 2) buffer RangesBuffer { uvec2 ranges[]; };

uniform uint nCrowdedSweeps;

void main()
{
    uint crowded = InvocationIndex();
    if (crowded >= nCrowdedSweeps)
        return;
    uint points = 0u;
    for (uint r = rangePrefix[crowded] - rangeCounts[crowded]; r < rangePrefix[crowded]; ++r)
    {
        points += ranges[r].y;
        ranges[r].y = points;
    }
}
