#version 430
// Counts the candidate points of each sweep, and keeps what it finds where there is room, so that the listing need not
// search again. Each invocation keeps its own points: invocation i puts its j-th at (sweep * foundPerLane + j) * 8 + i.
// It also counts the crowded sweeps, so that a link without them is spared the search for them.

// One vector of eight lanes a sweep: a renderer that runs a group in vectors of eight on one processor thread then works
// out a sweep's bounds once rather than four times, and leaves fewer lanes idle over the few points of a small cell.
layout(local_size_x = 8) in;

#include "Kernel.glsl"

#define BIN_TABLE_BINDING 1
#define BOXES_BINDING 2
#define ELEMENTS_BINDING 6
#include "SweepQuery.glsl"

layout(std430, binding = 3) writeonly buffer CountsBuffer { uint counts[]; };
layout(std430, binding = 4) writeonly buffer FoundPointsBuffer { uint foundPoints[]; };
layout(std430, binding = 5) writeonly buffer LaneCountsBuffer { uint laneCounts[]; };
layout(std430, binding = 7) writeonly buffer CompleteBuffer { uint complete[]; };
layout(std430, binding = 8) buffer CrowdedBuffer { uint crowdedSweeps; };

uniform uint nQueries;
uniform uint firstQueryIndexAbsolute;
uniform uint firstQueryIndexRelativeToLink;
uniform uint foundPerLane; // 0 keeps nothing.

shared uint nearPoints;
shared uint mostFoundByALane;

void main()
{
    if (gl_LocalInvocationID.x == 0u)
        nearPoints = mostFoundByALane = 0u;
    FindCellsOfSweep(GroupIndex() < nQueries, firstQueryIndexAbsolute + GroupIndex());

    uint sweep = firstQueryIndexRelativeToLink + GroupIndex();
    uint firstPlace = sweep * foundPerLane * gl_WorkGroupSize.x + gl_LocalInvocationID.x;
    bool crowded = pointsInRanges > kCrowdedCutoff;
    uint rangesToTest = crowded ? 0u : pointRangeCount;
    uint found = 0u;
    for (uint r = 0u; r < rangesToTest; ++r)
    {
        uvec2 range = pointRanges[r];
        for (uint point = range.x + gl_LocalInvocationID.x; point < range.x + range.y; point += gl_WorkGroupSize.x)
        {
            bool near = IsNearSweep(points[point].xyz);
            if (near && found < foundPerLane)
                foundPoints[firstPlace + found * gl_WorkGroupSize.x] = point;
            found += uint(near);
        }
    }
    if (found != 0u)
    {
        atomicAdd(nearPoints, found);
        atomicMax(mostFoundByALane, found);
    }
    barrier();

    if (GroupIndex() >= nQueries)
        return;
    if (foundPerLane != 0u)
        laneCounts[sweep * gl_WorkGroupSize.x + gl_LocalInvocationID.x] = found;
    if (gl_LocalInvocationID.x == 0u)
    {
        counts[sweep] = crowded ? pointsInRanges : nearPoints;
        if (crowded)
            atomicAdd(crowdedSweeps, 1u);
        if (foundPerLane != 0u)
            complete[sweep] = uint(!crowded && mostFoundByALane <= foundPerLane);
    }
}
