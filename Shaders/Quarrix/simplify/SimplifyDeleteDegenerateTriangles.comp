#version 430
// Drops the triangles that have two corners on one vertex.

layout(local_size_x = 256) in;

#include "BitField.glsl"
#include "Corners.glsl"

layout(std430, binding = 1) buffer TriangleKeepBuffer { uint keptTriangles[]; };

uniform uint nTriangles;

void main()
{
    uint triangle = InvocationIndex();
    if (triangle < nTriangles && IsDegenerate(TriangleVertices(triangle)))
        atomicAnd(keptTriangles[triangle / 32u], ~BitOf(triangle));
}
