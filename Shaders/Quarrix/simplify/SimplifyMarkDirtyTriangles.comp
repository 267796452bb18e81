#version 430
// Flags the triangles that have a corner on a vertex that was replaced.

layout(local_size_x = 256) in;

#include "BitField.glsl"
#include "Corners.glsl"

layout(std430, binding = 1) readonly buffer VertexMapBuffer { uint vertexMap[]; };
layout(std430, binding = 2) buffer DirtyBuffer { uint dirty[]; };

uniform uint nTriangles;

void main()
{
    uint triangle = InvocationIndex();
    if (triangle >= nTriangles)
        return;
    uvec3 v = TriangleVertices(triangle);
    if (uvec3(vertexMap[v.x], vertexMap[v.y], vertexMap[v.z]) != v)
        atomicOr(dirty[triangle / 32u], BitOf(triangle));
}
