#version 430
// Lets each edge that is shorter than the threshold claim its surroundings.

layout(local_size_x = 256) in;

#include "Claims.glsl"

uniform uint nTriangles;
uniform float CollapseThreshold;

void main()
{
    uint triangle = InvocationIndex();
    if (triangle >= nTriangles || IsDegenerate(TriangleVertices(triangle)))
        return;

    for (uint corner = 3u * triangle; corner < 3u * triangle + 3u; ++corner)
    {
        // Of an edge's two directions, the ascending one speaks for it.
        uvec2 edge = uvec2(indices[corner], NextVertex(corner));
        vec3 a = vertices[edge.x].xyz;
        vec3 b = vertices[edge.y].xyz;
        if (edge.x < edge.y && distance(a, b) < CollapseThreshold)
            ClaimIfSound(edge.xyy, 0.5 * (a + b), Priority(corner));
    }
}
