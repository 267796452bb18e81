#version 430
// Counts the candidate points of each sweep.

layout(local_size_x = 32) in;

#include "Kernel.glsl"

#define BIN_TABLE_BINDING 1
#define BOXES_BINDING 2
#define ELEMENTS_BINDING 6
#include "SweepQuery.glsl"

layout(std430, binding = 3) writeonly buffer CountsBuffer { uint counts[]; };

uniform uint nQueries;
uniform uint firstQueryIndexAbsolute;
uniform uint firstQueryIndexRelativeToLink;

shared uint nearPoints;

void main()
{
    if (gl_LocalInvocationID.x == 0u)
        nearPoints = 0u;
    FindCellsOfSweep(GroupIndex() < nQueries, firstQueryIndexAbsolute + GroupIndex());

    bool crowded = pointsInRanges > kCrowdedCutoff;
    uint rangesToTest = crowded ? 0u : pointRangeCount;
    uint found = 0u;
    for (uint r = 0u; r < rangesToTest; ++r)
    {
        uvec2 range = pointRanges[r];
        for (uint point = range.x + gl_LocalInvocationID.x; point < range.x + range.y; point += gl_WorkGroupSize.x)
            found += uint(IsNearSweep(points[point].xyz));
    }
    if (found != 0u)
        atomicAdd(nearPoints, found);
    barrier();

    if (gl_LocalInvocationID.x == 0u && GroupIndex() < nQueries)
        counts[firstQueryIndexRelativeToLink + GroupIndex()] = crowded ? pointsInRanges : nearPoints;
}
