#version 430
// Aims the vertex of each split edge that crosses a crease at that crease. The projected middle of the edge lies on one
// of the two faces: the end that lies off its tangent plane is on the other, and their planes meet in the crease. Over
// a smooth curve both ends lie off it alike, and the middle stays.

layout(local_size_x = 256) in;

#include "Kernel.glsl"

#define VERTICES_BINDING 1
#define RECORDS_BINDING 2
#include "NewVertexLayout.glsl"
#include "SurfaceVertices.glsl"

layout(std430, binding = 0) readonly buffer EdgesBuffer { uvec2 edges[]; };
layout(std430, binding = 3) buffer NewVerticesBuffer { vec4 newVertices[]; };
layout(std430, binding = 4) buffer NewRecordsBuffer { uvec2 newRecords[]; };

uniform uint nEdges;
uniform float maxError;
uniform uint numNewTriangleVertices;

const float kLeastCreaseSine = 0.05;
// In lengths of the edge: how far the tip of a thin wedge may lie beyond it.
const float kFarthestCrease = 4.0;

// The crease point that the edge would cross if the two faces were unfolded into a plane, so that no triangle turns
// over. `end` and `middle` are on different faces.
vec3 CreasePoint(SurfacePoint end, SurfacePoint middle, vec3 otherEnd)
{
    vec3 crease = cross(end.normal, middle.normal);
    float sine = length(crease);
    if (sine < kLeastCreaseSine)
        return middle.position;
    crease /= sine;

    vec3 toCrease = cross(crease, end.normal) * dot(middle.normal, middle.position - end.position) / sine;
    vec3 edge = otherEnd - end.position;
    float nearWidth = length(toCrease);
    float farWidth = length(cross(edge - toCrease, crease));
    vec3 offset = toCrease + crease * dot(crease, edge) * nearWidth / (nearWidth + farWidth);

    float along = dot(offset, edge) / dot(edge, edge);
    bool wedge = dot(end.normal, middle.normal) < -0.2;
    bool plausible = wedge ? length(offset) < kFarthestCrease * length(edge) : along > 0.0 && along < 1.0;
    return plausible && nearWidth > maxError / 100.0 ? end.position + offset : middle.position;
}

void main()
{
    uint edge = InvocationIndex();
    if (edge >= nEdges)
        return;
    uint safeShot = SafeShotOf(edge, nEdges, numNewTriangleVertices);
    newVertices[safeShot] = newVertices[edge];
    newRecords[safeShot] = newRecords[edge];

    SurfacePoint middle = MakeSurfacePoint(newVertices[edge], newRecords[edge]);
    SurfacePoint a = VertexAt(edges[edge].x);
    SurfacePoint b = VertexAt(edges[edge].y);
    float offA = OffPlane(middle, a.position);
    float offB = OffPlane(middle, b.position);
    if (offA > 2.0 * offB)
        newVertices[edge].xyz = CreasePoint(a, middle, b.position);
    else if (offB > 2.0 * offA)
        newVertices[edge].xyz = CreasePoint(b, middle, a.position);
}
