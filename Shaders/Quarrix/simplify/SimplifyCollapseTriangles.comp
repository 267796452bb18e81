#version 430
// Merges each triangle whose claim has held into its centre.

layout(local_size_x = 256) in;

#include "Collapse.glsl"

void main()
{
    uint triangle = InvocationIndex();
    if (triangle >= nTriangles)
        return;

    uvec3 core = TriangleVertices(triangle);
    if (uvec3(marks[core.x], marks[core.y], marks[core.z]) != uvec3(Priority(triangle)))
        return;

    vertices[core.x] = (vertices[core.x] + vertices[core.y] + vertices[core.z]) / 3.0;
    ReplaceVertex(core.y, core.x);
    ReplaceVertex(core.z, core.x);
    RemoveTriangle(triangle);
}
