#version 430
// Finds the edge along which each vertex would best be removed, its corner plus one or 0 for none, and scores it: 0 when
// it may not collapse, else the higher the less it deviates. Both read the same star, which is the dear part.

layout(local_size_x = 256) in;

#include "Star.glsl"

layout(std430, binding = 3) writeonly buffer VertexEdgesBuffer { uint vertexEdges[]; };
layout(std430, binding = 4) readonly buffer FlowBuffer { vec4 meanNormals[]; };
layout(std430, binding = 5) readonly buffer VertexRecordsBuffer { uvec2 vertexRecords[]; };
layout(std430, binding = 6) writeonly buffer ScoresBuffer { uint scores[]; };

uniform uint nVertices;
uniform float CollapseThreshold;
// Deviations within one such step score alike.
uniform float UnitLen;
// Deviations from the part are sampled at the vertices, so a long triangle could hide a gouge.
uniform bool UseStockCompare;

// In collapse thresholds.
const float kLargestDeviation = 1.0 / 8.0;
// A fold may not grow by more than rounding explains.
const float kMisfitSlack = 1.01;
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

        vec3 faceNormal = FaceNormal(i);
        vec3 normal = TriangleNormal(move, first, second);
        float alignment = min(kLeastAlignment, dot(faceNormal, star.surfaceNormal[i]));
        float aspect = min(kLeastAspect, Aspect(vec3(0.0), first, second));
        bool turnsOver = dot(normal, meanNormal) <= 0.0 && dot(normal, faceNormal) <= 0.0;
        if (turnsOver || dot(normal, star.surfaceNormal[i]) < alignment || Aspect(move, first, second) < aspect)
            return false;
    }
    return true;
}

const float kNever = 1e30;

// The deviation is whole where the move is allowed: the test of the triangles stops early only above the largest.
float Cost(vec3 move, out float deviation)
{
    float misfit = MisfitAfter(move);
    float largest = kLargestDeviation * CollapseThreshold;
    deviation = Deviation(move, Mends(misfit), MendingGain(misfit), largest);
    bool allowed = deviation <= largest && misfit <= kMisfitSlack * star.misfit;
    return allowed ? deviation + kLengthCost * length(move) : kNever;
}

float costs[kLargestStar];
float deviations[kLargestStar];

// kNone when no edge is left.
uint Cheapest()
{
    uint best = kNone;
    uint bestCorner = kNone;
    float lowest = kNever;
    for (uint i = 0u; i < star.size; ++i)
    {
        bool cheaper = costs[i] < lowest || (costs[i] == lowest && lowest < kNever && star.corner[i] < bestCorner);
        best = cheaper ? i : best;
        bestCorner = cheaper ? star.corner[i] : bestCorner;
        lowest = cheaper ? costs[i] : lowest;
    }
    return best;
}

// In collapse thresholds.
const float kLongestComparedEdge = 16.0;

const uint kMendingGrade = 7u;
const uint kBestGrade = 6u;

// A triangle whose corners agree on a colour is given that colour. So one that has its own from the vertex must not be
// left with only corners on its borders that bear the neighbours'.
bool KeepsColors(uint vertex, uint target)
{
    uint color = ColorIndexOf(vertexRecords[vertex].y);
    if (ColorIndexOf(vertexRecords[target].y) == color)
        return true;
    for (uint i = 0u; i < star.size; ++i)
    {
        uint corner = star.corner[i];
        if (Survives(corner, uvec3(vertex, target, target)) && TriangleColor(corner) == color &&
            ColorIndexOf(vertexRecords[NextVertex(corner)].y) != color &&
            ColorIndexOf(vertexRecords[PreviousVertex(corner)].y) != color)
            return false;
    }
    return true;
}

float LongestNewEdge(vec3 move)
{
    float longest = 0.0;
    for (uint i = 0u; i < star.size; ++i)
        longest = max(longest, distance(star.first[i], move));
    return longest;
}

// The star of the vertex is loaded; `edge` is the chosen edge of the star, kNone for none, whose cost was allowed.
uint Score(uint vertex, uint edge)
{
    if (edge == kNone)
        return 0u;

    uint target = NextVertex(star.corner[edge]);
    vec3 move = star.first[edge];
    bool mends = Mends(MisfitAfter(move));
    float deviation = deviations[edge];
    if ((UseStockCompare && LongestNewEdge(move) > kLongestComparedEdge * CollapseThreshold) ||
        !(mends || KeepsColors(vertex, target)) || !KeepsManifold(uvec3(vertex, target, target)))
        return 0u;

    uint grade = mends ? kMendingGrade : kBestGrade - min(uint(deviation / UnitLen), kBestGrade - 1u);
    return grade << 29 | Priority(vertex) >> 3;
}

void main()
{
    uint vertex = InvocationIndex();
    if (vertex >= nVertices)
        return;

    if (!LoadStar(vertex))
        star.size = 0u;
    for (uint i = 0u; i < star.size; ++i)
        costs[i] = Cost(star.first[i], deviations[i]);

    // The shape is the dear test, so edges take it in order of cost until one passes.
    uint chosen = kNone;
    for (uint i = Cheapest(); i != kNone; i = chosen == kNone ? Cheapest() : kNone)
    {
        bool sound = Mends(MisfitAfter(star.first[i])) || KeepsShape(star.first[i], meanNormals[vertex].xyz);
        chosen = sound ? i : chosen;
        costs[i] = kNever;
    }
    vertexEdges[vertex] = chosen == kNone ? 0u : star.corner[chosen] + 1u;
    scores[vertex] = Score(vertex, chosen);
}
