// A triangle mesh seen from its corners. Corner c is entry c of the index buffer; it also stands for the edge from its
// vertex to that of the next corner. Include this after the local size is declared.

#include "Kernel.glsl"

layout(std430, binding = 0) readonly buffer IndicesBuffer { uint indices[]; };

// The corners at each vertex as a linked list, in no particular order: nothing may depend on it.
layout(std430, binding = 8) buffer FirstCornersBuffer { uint firstCorner[]; };
layout(std430, binding = 9) buffer NextCornersBuffer { uint nextCorner[]; };

const uint kNone = 0xFFFFFFFFu;

// The vertices that follow a corner's own in its triangle.
uint NextVertex(uint corner)
{
    return indices[corner % 3u == 2u ? corner - 2u : corner + 1u];
}

uint PreviousVertex(uint corner)
{
    return indices[corner % 3u == 0u ? corner + 2u : corner - 1u];
}

uvec3 TriangleVertices(uint triangle)
{
    return uvec3(indices[3u * triangle], indices[3u * triangle + 1u], indices[3u * triangle + 2u]);
}

bool IsDegenerate(uvec3 vertices)
{
    return any(equal(vertices, vertices.yzx));
}

// A random-looking order of corners or vertices without ties. Never 0.
uint Priority(uint id)
{
    uint bits = (id + 1u) * 0x9E3779B1u;
    bits = (bits ^ bits >> 15) * 0x85EBCA77u;
    return bits ^ bits >> 13;
}
