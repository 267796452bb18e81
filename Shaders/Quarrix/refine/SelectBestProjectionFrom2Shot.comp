#version 430
// Keeps a bold shot that hit the surface, and takes the safe one for a miss. The fourth component of an enhanced shot
// says how far off it was.

layout(local_size_x = 512) in;

#include "Kernel.glsl"
#include "NewVertexLayout.glsl"
#include "SurfacePoint.glsl"

layout(std430, binding = 0) buffer NewVerticesBuffer { vec4 newVertices[]; };
layout(std430, binding = 1) buffer NewRecordsBuffer { uvec2 newRecords[]; };

uniform float maxError;

void main()
{
    uint vertex = InvocationIndex();
    if (vertex >= nNewEdgeVertices + nNewTriangleVertices)
        return;
    bool hit = newVertices[vertex].w <= 0.25 * maxError;
    uint shot = hit ? vertex : SafeShotOf(vertex);
    newVertices[vertex] = vec4(newVertices[shot].xyz, 0.0);
    newRecords[vertex] = newRecords[shot] | uvec2(hit ? kOnCreaseBit : 0u, 0u);
}
