#version 430
// Gives the points that found no triangle within the search radius their signed distance from the part, positive
// outside it, from the part's distance field.

layout(local_size_x = 128) in;

#include "Kernel.glsl"
#include "MeshTriangle.glsl"
#include "PartFieldNearest.glsl"
#include "Projection.glsl"

layout(std430, binding = 1) readonly buffer PointsBuffer { vec4 points[]; }; // Sorted.
layout(std430, binding = 5) readonly buffer DistancesBuffer { int distances[]; };
layout(std430, binding = 6) readonly buffer OriginsBuffer { uint origins[]; };
layout(std430, binding = 7) buffer StockVerticesBuffer { vec4 stockVertices[]; };

uniform uint nSortedPoints;
uniform uint nOriginalPoints;

void main()
{
    uint slot = InvocationIndex();
    if (slot >= nSortedPoints)
        return;
    uint origin = origins[slot];
    if (origin >= nOriginalPoints || distances[slot] != kNoSurface)
        return;

    Nearest nearest;
    if (FindNearestInField(points[slot].xyz, nearest))
        stockVertices[origin].w = SignedDistance(nearest);
}
