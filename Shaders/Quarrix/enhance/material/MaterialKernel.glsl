// What the kernels share that measure every point against one primitive.

#include "Projection.glsl"

layout(std430, binding = 0) readonly buffer PointsBuffer { vec4 points[]; };
layout(std430, binding = 1) buffer DistancesBuffer { int distances[]; };
layout(std430, binding = 2) buffer ProjectionsBuffer { Projection projections[]; };

uniform uint nPoints;

void SetProjection(uint point, Projection projection)
{
    distances[point] = projection.clearance;
    projections[point] = projection;
}

// The solid is the intersection of three slabs whose outward normals are the columns of `normals`; the point lies
// `beyond` their nearer faces, by negative amounts when it is inside.
Projection ProjectOntoSlabs(vec3 beyond, mat3 normals)
{
    float farthest = MaxComponent(beyond);
    vec3 outside = max(beyond, 0.0);
    if (farthest > 1e-12)
        return MakeProjection(-length(outside), normals * outside, kUntouched);
    return MakeProjection(-farthest, normals[beyond.z == farthest ? 2 : beyond.y == farthest ? 1 : 0], kUntouched);
}

// A box along orthonormal axes; the point and the corners are given in those axes.
Projection ProjectOntoBox(vec3 point, vec3 boxMin, vec3 boxMax, mat3 axes)
{
    vec3 below = boxMin - point;
    vec3 above = point - boxMax;
    vec3 side = mix(vec3(-1.0), vec3(1.0), greaterThan(above, below));
    return ProjectOntoSlabs(max(below, above), mat3(axes[0] * side.x, axes[1] * side.y, axes[2] * side.z));
}
