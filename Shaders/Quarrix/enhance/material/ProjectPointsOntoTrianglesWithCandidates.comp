#version 430
// Projects each point onto the mesh triangles named in its candidate record. Those are the triangles of probes nearby
// and may miss the one right under the point, so it moves onto the plane of the nearest and never sideways.

layout(local_size_x = 256) in;

#include "Kernel.glsl"
#include "MeshTriangle.glsl"
#include "Projection.glsl"

layout(std430, binding = 0) readonly buffer PointsBuffer { vec4 points[]; };
layout(std430, binding = 1) readonly buffer CandidatesBuffer { uvec4 candidates[]; };
layout(std430, binding = 5) writeonly buffer DistancesBuffer { int distances[]; };
layout(std430, binding = 6) writeonly buffer ProjectionsBuffer { Projection projections[]; };

uniform float maxError;
uniform uint pointCount;

void main()
{
    uint point = InvocationIndex();
    if (point >= pointCount)
        return;
    Projection best = kNoProjection;
    float least = maxError;
    for (uint k = 0u; k < 4u; ++k)
    {
        uint element = candidates[point][k];
        if (!IsUntouched(element) || element == kUntouched)
            continue;

        MeshTriangle triangle = LoadTriangle(element & ~kUntouchedBit);
        vec3 offset = FindNearest(triangle, points[point].xyz).offset;
        if (length(offset) <= least)
        {
            least = length(offset);
            best = MakeProjection(-dot(offset, triangle.normal), triangle.normal, element);
        }
    }
    distances[point] = best.clearance;
    projections[point] = best;
}
