#version 430
// Gives each triangle of the welded cube mesh (weldCubeTriangles.comp) a vertex of its own in place of its last
// corner, a copy of the welded vertex, beside which that kernel wrote the triangle's face normal. A triangle takes its
// flat outputs from its last vertex, so the face normal reaches the fragment shader as a flat output: no renderer has
// to make up the primitive's number for it, as some do by taking every triangle apart.

layout(local_size_x = 128) in;

#include "CubeMeshVertex.glsl"

layout(std430, binding = 0) buffer Vertices { CubeMeshVertex vertices[]; };
layout(std430, binding = 1) buffer Indices { uint indices[]; };

#include "Invocation.glsl"

uniform uint TriangleCount;
uniform uint FirstOwnVertex; // after the vertex slots of the records

void main()
{
    const uint triangle = InvocationIndex();
    if (triangle >= TriangleCount)
        return;

    const uint last = 3u * triangle + 2u;
    vertices[FirstOwnVertex + triangle] = vertices[indices[last]];
    indices[last] = FirstOwnVertex + triangle;
}
