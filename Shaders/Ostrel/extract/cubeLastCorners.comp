#version 430
// Gives each triangle of the welded cube mesh (weldCubeTriangles.comp) a vertex of its own in place of its last
// corner: a copy of the welded vertex, with the triangle's number beside its colour. A triangle takes its flat outputs
// from its last vertex, so the fragment shader finds the triangle's face normal by that number, which no renderer has
// to make up for it, as it must the primitive's number, for every triangle by itself.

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
    CubeMeshVertex own = vertices[indices[last]];
    own.tag |= triangle << kColourBits;
    vertices[FirstOwnVertex + triangle] = own;
    indices[last] = FirstOwnVertex + triangle;
}
