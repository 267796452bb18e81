// The nearest triangle of the part to any point, found from a distance field (PartDistanceField): the corners of the
// point's cell name triangles near it; from the nearest of them the search walks over the part's surface while a
// triangle around the corner it leads to is nearer. Points beyond the field take the cell at its border. The includer
// includes Kernel.glsl and MeshTriangle.glsl first.

#include "PartField.glsl"

layout(std430, binding = 0) readonly buffer CellsBuffer { uint cells[]; };
layout(std430, binding = 8) readonly buffer NeighborsBuffer { uint neighbors[]; };

uniform uint nTriangles;

const int kMostSteps = 32;
const int kMostFanTriangles = 64;

struct Nearest
{
    uint triangle;
    float squaredDistance;
    NearestOnTriangle on;
};

// Takes the triangle if it is nearer, unless the way from it to the point runs much as `avoided` does.
void Consider(inout Nearest nearest, vec3 point, uint triangle, vec3 avoided)
{
    const float kSameDirection = 0.9;
    if (triangle >= nTriangles)
        return;
    NearestOnTriangle on = FindNearest(LoadTriangle(triangle), point);
    float squaredDistance = dot(on.offset, on.offset);
    if (squaredDistance < nearest.squaredDistance &&
        dot(on.offset, avoided) <= kSameDirection * length(on.offset) * length(avoided))
        nearest = Nearest(triangle, squaredDistance, on);
}

// The corner of the triangle that weighs most in the point where the point meets it: its fan holds every triangle
// that touches that point.
uint NearestCorner(Nearest nearest, vec3 point)
{
    vec3 on = point - nearest.on.offset;
    vec3 corners[3];
    for (uint k = 0u; k < 3u; ++k)
        corners[k] = vertices[indices[3u * nearest.triangle + k]].position;
    vec3 weights = vec3(length(cross(corners[1] - on, corners[2] - on)), length(cross(corners[2] - on, corners[0] - on)),
                        length(cross(corners[0] - on, corners[1] - on)));
    uint best = weights.x >= max(weights.y, weights.z) ? 0u : weights.y >= weights.z ? 1u : 2u;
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
            Consider(nearest, point, triangle, vec3(0.0));
            triangle = NextInFan(triangle, vertex);
        }
        if (nearest.triangle == start)
            return;
    }
}

// Walks from the best triangle that the corners of the point's cell name, leaving out those that lie as `avoided`.
Nearest SearchFrom(vec3 point, vec3 avoided)
{
    vec3 inField = (WorldToField * vec4(point, 1.0)).xyz;
    uvec3 cell = uvec3(clamp(floor(inField), vec3(0.0), vec3(Resolution - 2u)));

    Nearest nearest = Nearest(nTriangles, 3.4e38, NearestOnTriangle(vec3(0.0), vec3(0.0)));
    for (uint corner = 0u; corner < 8u; ++corner)
        Consider(nearest, point, cells[CellIndex(cell + (uvec3(corner, corner >> 1, corner >> 2) & 1u))], avoided);
    if (nearest.triangle < nTriangles)
        WalkOverTheSurface(nearest, point);
    return nearest;
}

// Of the part's triangles, the nearest to a point given in world coordinates; none when the field names none.
bool FindNearestInField(vec3 point, out Nearest nearest)
{
    nearest = SearchFrom(point, vec3(0.0));
    if (nearest.triangle >= nTriangles)
        return false;

    // Between two faces of the part, as in a groove finer than the cells, the candidate that looks second best may
    // lead to the nearer one.
    Nearest rival = SearchFrom(point, nearest.on.offset);
    if (rival.squaredDistance < nearest.squaredDistance)
        nearest = rival;
    return true;
}

// Positive outside the part.
float SignedDistance(Nearest nearest)
{
    bool inside = dot(nearest.on.offset, nearest.on.pseudoNormal) <= 0.0;
    float distance = sqrt(nearest.squaredDistance);
    return inside ? -distance : distance;
}
