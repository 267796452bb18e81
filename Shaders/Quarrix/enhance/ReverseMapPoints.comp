#version 430
// Moves each point onto the surface found for it and writes its record. Points with no surface in reach stay put.

layout(local_size_x = 256) in;

#include "Kernel.glsl"
#include "Projection.glsl"

layout(std430, binding = 0) buffer PointsBuffer { vec4 points[]; };
layout(std430, binding = 1) writeonly buffer RecordsBuffer { uvec2 records[]; };
layout(std430, binding = 3) readonly buffer ProjectionsBuffer { Projection projections[]; };
layout(std430, binding = 4) readonly buffer OriginsBuffer { uint origins[]; };

uniform uint nSortedPoints;
uniform uint nOriginalPoints;
uniform bool UseMapping;
uniform bool ReportDistances;
uniform float maxError;

void main()
{
    uint slot = InvocationIndex();
    if (slot >= nSortedPoints)
        return;
    uint point = UseMapping ? origins[slot] : slot;
    if (point >= nOriginalPoints)
        return;

    Projection projection = projections[slot];
    float clearance = DecodeClearance(projection.clearance);
    vec3 normal = abs(clearance) <= maxError ? DecodeDirection(projection.normal) : vec3(0.0);
    uint element = IsUntouched(projection.element) ? projection.element : projection.element & ~kCollisionBit;

    points[point].xyz += clearance * normal;
    if (ReportDistances)
        points[point].w = abs(clearance);
    records[point] = uvec2(PackNormalRounded(normal), element);
}
