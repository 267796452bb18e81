#version 430
// Counts the points that found no triangle within the search radius.

layout(local_size_x = 256) in;

#include "Kernel.glsl"
#include "Projection.glsl"

layout(std430, binding = 0) readonly buffer DistancesBuffer { int distances[]; };
layout(std430, binding = 1) readonly buffer OriginsBuffer { uint origins[]; };
layout(std430, binding = 2) buffer CountBuffer { uint outOfReach; };

uniform uint nSortedPoints;
uniform uint nOriginalPoints;

void main()
{
    uint slot = InvocationIndex();
    if (slot < nSortedPoints && origins[slot] < nOriginalPoints && distances[slot] == kNoSurface)
        atomicAdd(outOfReach, 1u);
}
