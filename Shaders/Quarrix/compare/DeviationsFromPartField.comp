#version 430
// Gives the points that found no triangle within the search radius their signed distance from the part, positive
// outside it: that to the nearest of the triangles that the corners of their cell name. Points beyond the field take
// the cell at its border.

layout(local_size_x = 128) in;

#include "Kernel.glsl"
#include "MeshTriangle.glsl"
#include "PartField.glsl"
#include "Projection.glsl"

layout(std430, binding = 0) readonly buffer CellsBuffer { uint cells[]; };
layout(std430, binding = 1) readonly buffer PointsBuffer { vec4 points[]; }; // Sorted.
layout(std430, binding = 5) readonly buffer DistancesBuffer { int distances[]; };
layout(std430, binding = 6) readonly buffer OriginsBuffer { uint origins[]; };
layout(std430, binding = 7) buffer StockVerticesBuffer { vec4 stockVertices[]; };

uniform uint nSortedPoints;
uniform uint nOriginalPoints;
uniform uint nTriangles;

void main()
{
    uint slot = InvocationIndex();
    if (slot >= nSortedPoints)
        return;
    uint origin = origins[slot];
    if (origin >= nOriginalPoints || distances[slot] != kNoSurface)
        return;

    vec3 point = points[slot].xyz;
    vec3 inField = (WorldToField * vec4(point, 1.0)).xyz;
    uvec3 cell = uvec3(clamp(floor(inField), vec3(0.0), vec3(Resolution - 2u)));

    float least = 3.4e38;
    NearestOnTriangle best = NearestOnTriangle(vec3(0.0), vec3(0.0));
    for (uint corner = 0u; corner < 8u; ++corner)
    {
        uint triangle = cells[CellIndex(cell + (uvec3(corner, corner >> 1, corner >> 2) & 1u))];
        if (triangle >= nTriangles)
            continue;
        NearestOnTriangle nearest = FindNearest(LoadTriangle(triangle), point);
        float squaredDistance = dot(nearest.offset, nearest.offset);
        if (squaredDistance < least)
        {
            least = squaredDistance;
            best = nearest;
        }
    }
    if (least == 3.4e38)
        return;
    bool inside = dot(best.offset, best.pseudoNormal) <= 0.0;
    stockVertices[origin].w = inside ? -sqrt(least) : sqrt(least);
}
