#version 430
// Scores each vertex's edge: 0 when it may not collapse, else the higher the less it deviates.

layout(local_size_x = 256) in;

#include "Star.glsl"

layout(std430, binding = 3) readonly buffer VertexEdgesBuffer { uint vertexEdges[]; };
layout(std430, binding = 4) writeonly buffer ScoresBuffer { uint scores[]; };
layout(std430, binding = 5) readonly buffer VertexRecordsBuffer { uvec2 vertexRecords[]; };

uniform uint nVertices;
// Deviations within one such step score alike.
uniform float UnitLen;
uniform float CollapseThreshold;
// Deviations from the part are sampled at the vertices, so a long triangle could hide a gouge.
uniform bool UseStockCompare;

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

uint Score(uint vertex)
{
    if (vertexEdges[vertex] == 0u || !LoadStar(vertex))
        return 0u;

    uint target = NextVertex(vertexEdges[vertex] - 1u);
    vec3 move = vertices[target].xyz - vertices[vertex].xyz;
    float misfit = MisfitAfter(move);
    bool mends = Mends(misfit);
    float deviation = Deviation(move, mends) - MendingGain(misfit);
    if ((UseStockCompare && LongestNewEdge(move) > kLongestComparedEdge * CollapseThreshold) ||
        !(mends || KeepsColors(vertex, target)) || !KeepsManifold(uvec3(vertex, target, target)))
        return 0u;

    uint grade = mends ? kMendingGrade : kBestGrade - min(uint(deviation / UnitLen), kBestGrade - 1u);
    return grade << 29 | Priority(vertex) >> 3;
}

void main()
{
    uint vertex = InvocationIndex();
    if (vertex < nVertices)
        scores[vertex] = Score(vertex);
}
