#version 430
// Gives the points that found no triangle within the search radius their signed distance from the part, positive
// outside it. The corners of a point's cell name triangles near it; from the nearest of them the search walks over the
// part's surface while a triangle around the corner it leads to is nearer. Points beyond the field take the cell at
// its border.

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
layout(std430, binding = 8) readonly buffer NeighborsBuffer { uint neighbors[]; };

uniform uint nSortedPoints;
uniform uint nOriginalPoints;
uniform uint nTriangles;

const int kMostSteps = 32;
const int kMostFanTriangles = 64;

struct Nearest
{
    uint triangle;
    float squaredDistance;
    NearestOnTriangle on;
};

void Consider(inout Nearest nearest, vec3 point, uint triangle)
{
    if (triangle >= nTriangles)
        return;
    NearestOnTriangle on = FindNearest(LoadTriangle(triangle), point);
    float squaredDistance = dot(on.offset, on.offset);
    if (squaredDistance < nearest.squaredDistance)
        nearest = Nearest(triangle, squaredDistance, on);
}

// The corner of the triangle nearest to where the point meets it.
uint NearestCorner(Nearest nearest, vec3 point)
{
    vec3 on = point - nearest.on.offset;
    uint best = 0u;
    float least = 3.4e38;
    for (uint k = 0u; k < 3u; ++k)
    {
        vec3 away = vertices[indices[3u * nearest.triangle + k]].position - on;
        if (dot(away, away) < least)
        {
            least = dot(away, away);
            best = k;
        }
    }
    return indices[3u * nearest.triangle + best];
}

// The triangle after this one about one of its corners: the one beyond the edge that starts there.
uint NextInFan(uint triangle, uint vertex)
{
    uint first = 3u * triangle;
    return neighbors[first + (indices[first] == vertex ? 0u : indices[first + 1u] == vertex ? 1u : 2u)];
}

// Where the field's triangle meets the point at an edge or a corner, a triangle about that corner may be nearer.
void WalkOverTheSurface(inout Nearest nearest, vec3 point)
{
    for (int step = 0; step < kMostSteps; ++step)
    {
        uint start = nearest.triangle;
        uint vertex = NearestCorner(nearest, point);
        uint triangle = NextInFan(start, vertex);
        for (int i = 0; i < kMostFanTriangles && triangle < nTriangles && triangle != start; ++i)
        {
            Consider(nearest, point, triangle);
            triangle = NextInFan(triangle, vertex);
        }
        if (nearest.triangle == start)
            return;
    }
}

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

    Nearest nearest = Nearest(nTriangles, 3.4e38, NearestOnTriangle(vec3(0.0), vec3(0.0)));
    for (uint corner = 0u; corner < 8u; ++corner)
        Consider(nearest, point, cells[CellIndex(cell + (uvec3(corner, corner >> 1, corner >> 2) & 1u))]);
    if (nearest.triangle >= nTriangles)
        return;
    WalkOverTheSurface(nearest, point);

    bool inside = dot(nearest.on.offset, nearest.on.pseudoNormal) <= 0.0;
    float distance = sqrt(nearest.squaredDistance);
    stockVertices[origin].w = inside ? -distance : distance;
}
