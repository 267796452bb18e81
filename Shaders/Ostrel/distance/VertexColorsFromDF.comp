#version 430
// Writes the distance of each vertex from the part, in cells and positive outside it. The field names a triangle at
// each corner of the vertex's cell; from the best of them the search walks downhill over the part's surface.

layout(local_size_x = 128) in;

layout(std430, binding = 0) readonly buffer NearestTriangles { uint nearestTriangles[]; };
layout(std430, binding = 1) buffer Vertices { float vertexFloats[]; };
#define VERTEX_BINDING 2
#define INDEX_BINDING 3
layout(std430, binding = 4) readonly buffer Neighbours { uint neighbours[]; };

#include "Invocation.glsl"
#include "Model.glsl"
#include "NearestOnTriangle.glsl"
#include "PackedNormal.glsl"
#include "StockField.glsl"

uniform uint VertexCount;
uniform uint AttributesPerVertex;
uniform uint PositionOffset;
uniform uint SignedDistanceOffset;
uniform uvec3 DistanceFieldResolution;
uniform mat4 WorldToDistanceField;
uniform mat4 TriangleTransformation;

const int kMostSteps = 32;
const int kMostFanTriangles = 24;

struct Nearest
{
    uint triangle;
    vec3 weights;
    vec3 away; // From the triangle to the point.
};

/// Takes the triangle if it is nearer, unless it lies in much the same direction as `avoided`.
void Consider(inout Nearest nearest, vec3 point, uint triangle, vec3 avoided)
{
    const float kSameDirection = 0.9;
    if (triangle >= TrianglesCount)
        return;
    const mat3 corners = ModelTriangle(triangle, TriangleTransformation);
    const vec3 weights = NearestWeights(point, corners);
    const vec3 away = point - corners * weights;
    if (dot(away, away) < dot(nearest.away, nearest.away) &&
        dot(away, avoided) <= kSameDirection * length(away) * length(avoided))
        nearest = Nearest(triangle, weights, away);
}

uint HeaviestCorner(vec3 weights)
{
    return weights.x >= max(weights.y, weights.z) ? 0u : weights.y >= weights.z ? 1u : 2u;
}

/// The triangle after this one in the fan around one of its vertices.
uint NextInFan(uint triangle, uint vertex)
{
    const uint first = 3u * triangle;
    return neighbours[first + (modelIndices[first] == vertex ? 0u : modelIndices[first + 1u] == vertex ? 1u : 2u)];
}

/// The fan of the heaviest corner holds every triangle that touches the nearest point.
void WalkDownhill(inout Nearest nearest, vec3 point)
{
    for (int steps = 0; steps < kMostSteps; ++steps)
    {
        const uint start = nearest.triangle;
        const uint vertex = modelIndices[3u * start + HeaviestCorner(nearest.weights)];
        uint triangle = NextInFan(start, vertex);
        for (int i = 0; i < kMostFanTriangles && triangle < TrianglesCount && triangle != start; ++i)
        {
            Consider(nearest, point, triangle, vec3(0.0));
            triangle = NextInFan(triangle, vertex);
        }
        if (nearest.triangle == start)
            return;
    }
}

/// Walks from the best triangle that the corners of the point's cell name.
Nearest SearchFrom(vec3 point, vec3 avoided)
{
    const uvec3 cell = uvec3(clamp(point, vec3(0.0), vec3(DistanceFieldResolution - 2u)));
    Nearest nearest = Nearest(TrianglesCount, vec3(1.0, 0.0, 0.0), vec3(1.0e18));
    for (uint corner = 0u; corner < 8u; ++corner)
    {
        const uvec3 offset = uvec3(corner, corner >> 1, corner >> 2) & 1u;
        Consider(nearest, point, nearestTriangles[PointIndex(cell + offset, DistanceFieldResolution)], avoided);
    }
    if (nearest.triangle < TrianglesCount)
        WalkDownhill(nearest, point);
    return nearest;
}

vec3 FaceNormal(uint triangle)
{
    const mat3 corners = ModelTriangle(triangle, TriangleTransformation);
    return sign(determinant(mat3(TriangleTransformation))) *
           normalize(cross(corners[1] - corners[0], corners[2] - corners[0]));
}

/// At an edge or a corner the normal of one face can point either way; the mean of all of them cannot.
vec3 PseudoNormal(Nearest nearest)
{
    const bvec3 used = greaterThan(nearest.weights, vec3(0.0));
    if (int(used.x) + int(used.y) + int(used.z) == 1)
    {
        const uint vertex = modelIndices[3u * nearest.triangle + HeaviestCorner(nearest.weights)];
        return mat3(TriangleTransformation) * UnpackNormal(modelVertices[vertex].normal);
    }

    const uint edge = !used.z ? 0u : !used.x ? 1u : 2u;
    const uint across = all(used) ? TrianglesCount : neighbours[3u * nearest.triangle + edge];
    return FaceNormal(nearest.triangle) + (across < TrianglesCount ? FaceNormal(across) : vec3(0.0));
}

void main()
{
    if (InvocationIndex() >= VertexCount)
        return;

    const uint vertex = InvocationIndex() * AttributesPerVertex;
    const uint at = vertex + PositionOffset;
    const vec4 position = vec4(vertexFloats[at], vertexFloats[at + 1u], vertexFloats[at + 2u], 1.0);
    const vec3 point = (WorldToDistanceField * position).xyz;

    // Between two faces of the part, the candidate that looks second best may lead to the nearer one.
    const Nearest first = SearchFrom(point, vec3(0.0));
    const Nearest rival = SearchFrom(point, first.away);
    const Nearest nearest = dot(rival.away, rival.away) < dot(first.away, first.away) ? rival : first;

    if (nearest.triangle >= TrianglesCount)
        return;
    const float side = dot(nearest.away, PseudoNormal(nearest)) < 0.0 ? -1.0 : 1.0;
    vertexFloats[vertex + SignedDistanceOffset] = side * length(nearest.away);
}
