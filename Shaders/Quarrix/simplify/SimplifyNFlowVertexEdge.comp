#version 430
// Finds the edge along which each vertex would best be removed: its corner plus one, or 0 for none.

layout(local_size_x = 256) in;

#include "Star.glsl"

layout(std430, binding = 3) writeonly buffer VertexEdgesBuffer { uint vertexEdges[]; };
layout(std430, binding = 4) readonly buffer FlowBuffer { vec4 meanNormals[]; };

uniform uint nVertices;

// Among edges that deviate alike the shorter wins, which keeps the triangles well shaped.
const float kLengthCost = 0.002;
// Triangles are drawn flat, so they may not lean further from the surface than this, about 6 degrees.
const float kLeastAlignment = 0.995;
// Of a triangle's height to its longest edge.
const float kLeastAspect = 0.01;

float Aspect(vec3 a, vec3 b, vec3 c)
{
    return TriangleHeight(a, b, c) / max(max(distance(a, b), max(distance(b, c), distance(c, a))), 1e-20);
}

// Whether every surviving triangle is sound after the move, or at least no worse than it is.
bool KeepsShape(vec3 move, vec3 meanNormal)
{
    for (uint i = 0u; i < star.size; ++i)
    {
        vec3 first = star.first[i];
        vec3 second = star.second[i];
        if (first == move || second == move)
            continue;

        vec3 normal = TriangleNormal(move, first, second);
        float alignment = min(kLeastAlignment, dot(star.faceNormal[i], star.surfaceNormal[i]));
        float aspect = min(kLeastAspect, Aspect(vec3(0.0), first, second));
        bool turnsOver = dot(normal, meanNormal) <= 0.0 && dot(normal, star.faceNormal[i]) <= 0.0;
        if (turnsOver || dot(normal, star.surfaceNormal[i]) < alignment || Aspect(move, first, second) < aspect)
            return false;
    }
    return true;
}

void main()
{
    uint vertex = InvocationIndex();
    if (vertex >= nVertices)
        return;

    uint best = kNone;
    float lowestCost = 1e30;
    if (LoadStar(vertex))
    {
        for (uint i = 0u; i < star.size; ++i)
        {
            vec3 move = star.first[i];
            float misfit = MisfitAfter(move);
            float cost = Deviation(move, Mends(misfit)) + kLengthCost * length(move) - MendingGain(misfit);
            bool cheaper = cost < lowestCost || (cost == lowestCost && star.corner[i] < best);
            if (cheaper && (Mends(misfit) || (misfit <= 1.01 * star.misfit && KeepsShape(move, meanNormals[vertex].xyz))))
            {
                best = star.corner[i];
                lowestCost = cost;
            }
        }
    }
    vertexEdges[vertex] = best + 1u;
}
