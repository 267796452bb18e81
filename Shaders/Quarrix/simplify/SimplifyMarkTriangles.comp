#version 430
// Lets each triangle whose edges are all shorter than the threshold claim its surroundings.

layout(local_size_x = 256) in;

#include "Claims.glsl"

uniform uint nTriangles;
uniform float CollapseThreshold;

void main()
{
    uint triangle = InvocationIndex();
    if (triangle >= nTriangles)
        return;

    uvec3 core = TriangleVertices(triangle);
    vec3 a = vertices[core.x].xyz;
    vec3 b = vertices[core.y].xyz;
    vec3 c = vertices[core.z].xyz;
    if (!IsDegenerate(core) && max(distance(a, b), max(distance(b, c), distance(c, a))) < CollapseThreshold)
        ClaimIfSound(core, (a + b + c) / 3.0, Priority(triangle));
}
