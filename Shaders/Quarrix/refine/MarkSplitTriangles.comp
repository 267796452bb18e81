#version 430
// Decides which triangles get a vertex of their own, for a corner, and counts the triangles that each split adds.

layout(local_size_x = 256) in;

#include "Kernel.glsl"
#include "CornerTriangle.glsl"
#include "Crease.glsl"
#include "TriangleSides.glsl"

layout(std430, binding = 3) readonly buffer CenterRecordsBuffer { uvec2 centerRecords[]; };
layout(std430, binding = 4) readonly buffer EdgeIdsBuffer { uint edgeIds[]; };
layout(std430, binding = 5) readonly buffer ElectedBuffer { uint elected[]; };
layout(std430, binding = 6) writeonly buffer CenterVertexCountsBuffer { uint centerVertexCounts[]; };
layout(std430, binding = 7) writeonly buffer AddedTriangleCountsBuffer { uint addedTriangleCounts[]; };

uniform uint nTriangles;
uniform float minSplitprojectionerrorToAllowSplit;

// A slight turn of the normals is a crease only if it happens all on one side of the middle.
bool JoinsTwoFaces(uint side)
{
    SurfacePoint a = VertexAt(indices[side]);
    SurfacePoint b = VertexAt(indices[NextCorner(side)]);
    if (a.onCrease || b.onCrease)
        return false;
    if (edgeIds[side] == kNoEdge || Turn(a, b) > kSharpTurn)
        return Turn(a, b) > kSharpTurn;

    SurfacePoint middle = MakeSurfacePoint(vec4(0.0), centerRecords[edgeIds[side]]);
    return LeavesFace(a, b, middle) || LeavesFace(b, a, middle);
}

void main()
{
    uint index = InvocationIndex();
    if (index >= nTriangles)
        return;
    uint splitSides = 0u;
    for (uint side = 3u * index; side < 3u * index + 3u; ++side)
        if (edgeIds[side] != kNoEdge)
            splitSides += elected[edgeIds[side]];

    bool cutsCorner = splitSides > 0u;
    for (uint side = 3u * index; cutsCorner && side < 3u * index + 3u; ++side)
        cutsCorner = JoinsTwoFaces(side);

    Triangle t = TriangleAt(index);
    float height = abs(dot(CornerOf(t) - t.a.position, TriangleNormal(t.a.position, t.b.position, t.c.position)));
    cutsCorner = cutsCorner && height > 0.5 * minSplitprojectionerrorToAllowSplit;

    centerVertexCounts[index] = uint(cutsCorner);
    addedTriangleCounts[index] = splitSides + (cutsCorner ? 2u : 0u);
}
