// What the kernels that carry merges out share.

#include "BitField.glsl"
#include "Corners.glsl"

layout(std430, binding = 1) buffer VerticesBuffer { vec4 vertices[]; };
layout(std430, binding = 2) readonly buffer MarksBuffer { uint marks[]; };
layout(std430, binding = 3) writeonly buffer VertexMapBuffer { uint vertexMap[]; };
layout(std430, binding = 4) buffer TriangleKeepBuffer { uint keptTriangles[]; };
layout(std430, binding = 5) buffer VertexKeepBuffer { uint keptVertices[]; };

uniform uint nTriangles;

void ReplaceVertex(uint removed, uint survivor)
{
    vertexMap[removed] = survivor;
    atomicAnd(keptVertices[removed / 32u], ~BitOf(removed));
}

// Its neighbours that lose an edge go later, as degenerate triangles.
void RemoveTriangle(uint triangle)
{
    atomicAnd(keptTriangles[triangle / 32u], ~BitOf(triangle));
}
