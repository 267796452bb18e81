#version 430
// Elects the candidates whose middle the enhancement had to move.

layout(local_size_x = 256) in;

#include "Kernel.glsl"

#define RECORDS_BINDING 1
#define VERTICES_BINDING 2
#include "SurfaceVertices.glsl"

layout(std430, binding = 3) readonly buffer EdgesBuffer { uvec2 edges[]; };
layout(std430, binding = 4) readonly buffer CentersBuffer { vec4 centers[]; };
layout(std430, binding = 6) writeonly buffer ElectedBuffer { uint elected[]; };

uniform uint nEdges;
uniform float minSplitprojectionerrorToAllowSplit;

const float kCreaseCosine = 0.87;

void main()
{
    uint edge = InvocationIndex();
    if (edge >= nEdges)
        return;
    SurfacePoint a = VertexAt(edges[edge].x);
    SurfacePoint b = VertexAt(edges[edge].y);
    float error = distance(centers[edge].xyz, 0.5 * (a.position + b.position));

    // An edge that crosses a crease near one end is twice as far off there as in its middle.
    if (dot(a.normal, b.normal) < kCreaseCosine)
        error *= 2.0;
    elected[edge] = uint(error > minSplitprojectionerrorToAllowSplit);
}
