// A triangle whose vertices lie on three different faces cuts off the corner in which those meet.

#define VERTICES_BINDING 1
#define RECORDS_BINDING 2
#include "EdgeKey.glsl"
#include "SurfaceVertices.glsl"

layout(std430, binding = 0) readonly buffer IndicesBuffer { uint indices[]; };

struct Triangle
{
    SurfacePoint a;
    SurfacePoint b;
    SurfacePoint c;
};

// Flatter corners are left to the edge splits: their place is too uncertain.
const float kLeastCornerVolume = 0.05;

Triangle TriangleAt(uint index)
{
    uint first = 3u * index;
    return Triangle(VertexAt(indices[first]), VertexAt(indices[first + 1u]), VertexAt(indices[first + 2u]));
}

vec3 Centroid(Triangle t)
{
    return (t.a.position + t.b.position + t.c.position) / 3.0;
}

// Where the three tangent planes meet; the centroid when they hardly do, or far away.
vec3 CornerOf(Triangle t)
{
    float volume = dot(t.a.normal, cross(t.b.normal, t.c.normal));
    vec3 toB = t.b.position - t.a.position;
    vec3 toC = t.c.position - t.a.position;
    vec3 corner = t.a.position + (dot(t.b.normal, toB) * cross(t.c.normal, t.a.normal) +
                                  dot(t.c.normal, toC) * cross(t.a.normal, t.b.normal)) / volume;

    float longestSide = max(distance(toB, toC), max(length(toB), length(toC)));
    bool plausible = abs(volume) > kLeastCornerVolume && distance(corner, Centroid(t)) < 2.0 * longestSide;
    return plausible ? corner : Centroid(t);
}
