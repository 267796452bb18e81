#version 430
// Seeds the part's field: each triangle is offered to the points on either side of it, along the axis that it faces
// most. One outside the grid is offered to the border.

layout(local_size_x = 256) in;

layout(std430, binding = 3) buffer LeastDistances { uint leastDistances[]; }; // Squared; floats order like their bits.
layout(std430, binding = 4) buffer NearestTriangles { uint nearestTriangles[]; };

#include "TriangleChunks.glsl"

#include "PartField.glsl"

void VisitLine(GridLine line, uint triangle, mat3 corners)
{
    const vec3 normal = cross(corners[1] - corners[0], corners[2] - corners[0]);
    const vec3 facing = abs(normal);
    if (Along(facing, line.axis) < max(max(facing.x, facing.y), facing.z))
        return;

    const vec3 positions = AxisDirection(line.axis) * corners;
    const float inPlane = dot(corners[0] - vec3(line.origin), normal) / Along(normal, line.axis);
    const float lowest = min(min(positions.x, positions.y), positions.z);
    const float crossing = inPlane > lowest ? min(inPlane, max(max(positions.x, positions.y), positions.z)) : lowest;
    const uint below = uint(clamp(crossing, 0.0, float(line.pointCount - 2u)));

    for (uint i = below; i <= below + 1u; ++i)
    {
        const uint index = line.firstPoint + i * line.pointStride;
        const vec3 point = vec3(PointOnLine(line, i));
        const float squaredDistance = SquaredDistanceToTriangle(point, corners);
        if (floatBitsToUint(squaredDistance) < atomicMin(leastDistances[index], floatBitsToUint(squaredDistance)))
            OfferTriangle(index, point, triangle, squaredDistance, Transformation);
    }
}
