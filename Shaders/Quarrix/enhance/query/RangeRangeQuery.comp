#version 430
// Lists the point ranges of each crowded sweep: first point and number of points.

layout(local_size_x = 32) in;

#include "Kernel.glsl"

#define ELEMENTS_BINDING 3
#include "CrowdedSweepQuery.glsl"

layout(std430, binding = 5) readonly buffer RangePrefixBuffer { uint rangePrefix[]; };
layout(std430, binding = 6) writeonly buffer RangesBuffer { uvec2 ranges[]; };

void main()
{
    if (!FindRangesOfCrowdedSweep())
        return;
    uint first = rangePrefix[CrowdedIndex()] - pointRangeCount;
    for (uint r = gl_LocalInvocationID.x; r < pointRangeCount; r += gl_WorkGroupSize.x)
        ranges[first + r] = pointRanges[r];
}
