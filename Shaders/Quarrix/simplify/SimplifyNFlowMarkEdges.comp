#version 430
// Marks the edge of each vertex that scores higher than all its rivals.

layout(local_size_x = 256) in;

#include "Rivals.glsl"

bool Beats(uint rival, uint vertex)
{
    return scores[rival] > scores[vertex] || (scores[rival] == scores[vertex] && rival > vertex);
}

void main()
{
    uint vertex = InvocationIndex();
    if (vertex < nVertices && scores[vertex] != 0u && marks[vertex] == 0u && !IsBeaten(vertex))
        marks[vertex] = Priority(vertexEdges[vertex] - 1u);
}
