#version 430
// Replaces the neighbouring triangle of every edge (-1 for none) by the packed pseudo-normal of that edge.

layout(local_size_x = 128) in;

#include "Kernel.glsl"
#include "MeshVertex.glsl"

layout(std430, binding = 0) readonly buffer VerticesBuffer { MeshVertex vertices[]; };
layout(std430, binding = 1) readonly buffer IndicesBuffer { uint indices[]; };
layout(std430, binding = 2) buffer EdgesBuffer { uint edges[]; };

uniform uint nTriangles;

vec3 FaceNormal(uint triangle)
{
    return TriangleNormal(vertices[indices[3u * triangle]].position, vertices[indices[3u * triangle + 1u]].position,
                          vertices[indices[3u * triangle + 2u]].position);
}

void main()
{
    uint triangle = InvocationIndex();
    if (triangle >= nTriangles)
        return;
    vec3 normal = FaceNormal(triangle);
    for (uint edge = 3u * triangle; edge < 3u * triangle + 3u; ++edge)
    {
        uint neighbor = edges[edge];
        edges[edge] = PackNormal(neighbor < nTriangles ? NormalizeOrZero(normal + FaceNormal(neighbor)) : normal);
    }
}
