#version 430
// Merges the start of each marked edge into its end. An edge's mark is the priority of its corner.

layout(local_size_x = 256) in;

#include "Collapse.glsl"

// The end moves to the middle of the edge, and so must bear the mark as well.
uniform bool Midpoint;

void main()
{
    uint triangle = InvocationIndex();
    if (triangle >= nTriangles)
        return;

    for (uint corner = 3u * triangle; corner < 3u * triangle + 3u; ++corner)
    {
        uint start = indices[corner];
        uint end = NextVertex(corner);
        if (marks[start] != Priority(corner) || (Midpoint && marks[end] != Priority(corner)))
            continue;

        if (Midpoint)
            vertices[end] = 0.5 * (vertices[start] + vertices[end]);
        ReplaceVertex(start, end);
        RemoveTriangle(triangle);
    }
}
