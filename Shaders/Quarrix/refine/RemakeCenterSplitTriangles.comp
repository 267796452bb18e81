#version 430
// A triangle with a vertex of its own becomes a fan around it.

layout(local_size_x = 256) in;

#include "Kernel.glsl"

#define EDGE_IDS_BINDING 1
#define ADDED_PREFIX_BINDING 3
#include "RemakeTriangle.glsl"

layout(std430, binding = 2) readonly buffer TriangleOfVertexBuffer { uint triangleOfVertex[]; };

uniform uint nNewTriangleVertices;
uniform uint nNewEdgeVertices;

void main()
{
    uint index = InvocationIndex();
    if (index >= nNewTriangleVertices)
        return;
    BeginRemake(triangleOfVertex[index]);
    uint center = nVertices + nNewEdgeVertices + index;
    for (uint k = 0u; k < 3u; ++k)
    {
        uint from = corners[k];
        if (splits[k] != kNoEdge)
        {
            Emit(from, splits[k], center);
            from = splits[k];
        }
        Emit(from, corners[(k + 1u) % 3u], center);
    }
}
