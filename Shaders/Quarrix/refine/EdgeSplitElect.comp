#version 430
// Elects the candidates that miss the true surface, at their middle or at a crease.

layout(local_size_x = 256) in;

#include "Kernel.glsl"

#define RECORDS_BINDING 1
#define VERTICES_BINDING 2
#include "Crease.glsl"
#include "SurfaceVertices.glsl"

layout(std430, binding = 3) readonly buffer EdgesBuffer { uvec2 edges[]; };
layout(std430, binding = 4) readonly buffer CentersBuffer { vec4 centers[]; };
layout(std430, binding = 5) readonly buffer CenterRecordsBuffer { uvec2 centerRecords[]; };
layout(std430, binding = 6) writeonly buffer ElectedBuffer { uint elected[]; };

uniform uint nEdges;
uniform float minSplitprojectionerrorToAllowSplit;

void main()
{
    uint edge = InvocationIndex();
    if (edge >= nEdges)
        return;
    SurfacePoint a = VertexAt(edges[edge].x);
    SurfacePoint b = VertexAt(edges[edge].y);
    SurfacePoint middle = MakeSurfacePoint(centers[edge], centerRecords[edge]);
    float error = distance(middle.position, 0.5 * (a.position + b.position));

    Crease crease = FindCrease(a, b, middle);
    if (crease.found)
        error = max(error, length(cross(crease.position - a.position, normalize(b.position - a.position))));
    elected[edge] = uint(error > minSplitprojectionerrorToAllowSplit);
}
