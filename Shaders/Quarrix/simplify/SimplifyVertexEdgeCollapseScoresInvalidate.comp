#version 430
// Takes the rivals of marked vertices out of the contest, so that those they have beaten get their turn.

layout(local_size_x = 256) in;

#include "Rivals.glsl"

bool Beats(uint rival, uint vertex)
{
    return marks[rival] != 0u;
}

void main()
{
    uint vertex = InvocationIndex();
    if (vertex < nVertices && scores[vertex] != 0u && marks[vertex] == 0u && IsBeaten(vertex))
        scores[vertex] = 0u;
}
