#version 430
// Aims the vertex of each triangle that cuts off a corner at that corner.

layout(local_size_x = 128) in;

#include "Kernel.glsl"
#include "CornerTriangle.glsl"
#include "NewVertexLayout.glsl"

layout(std430, binding = 6) readonly buffer TriangleOfVertexBuffer { uint triangleOfVertex[]; };
layout(std430, binding = 7) writeonly buffer NewVerticesBuffer { vec4 newVertices[]; };

void main()
{
    uint k = InvocationIndex();
    if (k >= nNewTriangleVertices)
        return;
    Triangle t = TriangleAt(triangleOfVertex[k]);
    uint vertex = nNewEdgeVertices + k;
    newVertices[vertex] = vec4(CornerOf(t), 0.0);
    newVertices[SafeShotOf(vertex)] = vec4(Centroid(t), 0.0);
}
