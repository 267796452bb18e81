#version 430
// Writes each vertex's distance from a mesh, positive outside, into its fourth component, if one was found.

layout(local_size_x = 256) in;

#include "Kernel.glsl"
#include "Projection.glsl"

layout(std430, binding = 0) buffer VerticesBuffer { vec4 vertices[]; };
layout(std430, binding = 1) readonly buffer DistancesBuffer { int distances[]; };
layout(std430, binding = 2) readonly buffer OriginsBuffer { uint origins[]; };

uniform uint nSortedPoints;
uniform uint nOriginalPoints;

void main()
{
    uint slot = InvocationIndex();
    if (slot >= nSortedPoints)
        return;
    if (origins[slot] < nOriginalPoints && distances[slot] != kNoSurface)
        vertices[origins[slot]].w = -DecodeClearance(distances[slot]);
}
