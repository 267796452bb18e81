#version 430
// Projects binned points onto a mesh, a work group for each triangle. The first phase finds how far each point is from
// its nearest triangle; in the second, the triangles that are just that far give it the side and the normal.

layout(local_size_x = 32) in;

#include "Kernel.glsl"

#define BIN_TABLE_BINDING 1
#include "MeshTriangle.glsl"
#include "NestedBinQuery.glsl"
#include "Projection.glsl"

layout(std430, binding = 0) readonly buffer PointsBuffer { vec4 points[]; };
layout(std430, binding = 5) buffer DistancesBuffer { int distances[]; };
layout(std430, binding = 6) buffer ProjectionsBuffer { Projection projections[]; };

uniform float maxError;
uniform bool firstPhase;
uniform uint triangleOffset;
uniform bool distanceOnly;

MeshTriangle triangle;

bool MayTouchColumn(vec3 boxMin, vec3 boxMax)
{
    float centerHeight = dot(0.5 * (boxMin + boxMax) - triangle.corners[0], triangle.normal);
    return abs(centerHeight) <= maxError + dot(0.5 * (boxMax - boxMin), abs(triangle.normal));
}

// Several triangles may be equally near. Every write is a minimum or maximum, so their order does not matter.
void Settle(uint point, NearestOnTriangle nearest, int distance)
{
    bool inside = dot(nearest.offset, nearest.pseudoNormal) <= 0.0;
    int clearance = inside ? distance : -distance;
    atomicMin(distances[point], clearance);
    if (distanceOnly)
        return;

    // Very near an edge the offset is mostly rounding.
    bool offsetIsReliable = DecodeClearance(distance) > maxError / 1024.0;
    vec3 normal = !offsetIsReliable ? triangle.normal : inside ? -nearest.offset : nearest.offset;
    atomicMin(projections[point].clearance, clearance);
    atomicMax(projections[point].normal, EncodeDirection(normal));
    atomicMin(projections[point].element, kUntouchedBit | triangleOffset + GroupIndex());
}

// The first of this invocation's points from `point` on that lies in the box. Most points of the cells do not, and
// passing over them in a loop of its own keeps the invocations of a group together for the costly part.
uint NextInBox(uint point, uint end, vec3 boxMin, vec3 boxMax)
{
    while (point < end && clamp(points[point].xyz, boxMin, boxMax) != points[point].xyz)
        point += gl_WorkGroupSize.x;
    return point;
}

void main()
{
    triangle = LoadTriangle(triangleOffset + GroupIndex());
    vec3 boxMin = min(triangle.corners[0], min(triangle.corners[1], triangle.corners[2])) - maxError;
    vec3 boxMax = max(triangle.corners[0], max(triangle.corners[1], triangle.corners[2])) + maxError;
    FindPointRanges(triangle.normal != vec3(0.0), boxMin, boxMax);

    for (uint r = 0u; r < pointRangeCount; ++r)
    {
        uvec2 range = pointRanges[r];
        uint end = range.x + range.y;
        for (uint point = NextInBox(range.x + gl_LocalInvocationID.x, end, boxMin, boxMax); point < end;
             point = NextInBox(point + gl_WorkGroupSize.x, end, boxMin, boxMax))
        {
            NearestOnTriangle nearest = FindNearest(triangle, points[point].xyz);
            if (!(length(nearest.offset) <= maxError))
                continue;

            int distance = EncodeClearance(length(nearest.offset));
            int least = abs(distances[point]);
            if (firstPhase && distance < least)
                atomicMin(distances[point], distance);
            else if (!firstPhase && distance == least)
                Settle(point, nearest, distance);
        }
    }
}
