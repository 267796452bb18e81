#version 430
// Decides which triangles get a vertex of their own, for a corner, and counts the triangles that each split adds.

layout(local_size_x = 256) in;

#include "Kernel.glsl"
#include "CornerTriangle.glsl"

layout(std430, binding = 4) readonly buffer EdgeIdsBuffer { uint edgeIds[]; };
layout(std430, binding = 5) readonly buffer ElectedBuffer { uint elected[]; };
layout(std430, binding = 6) writeonly buffer CenterVertexCountsBuffer { uint centerVertexCounts[]; };
layout(std430, binding = 7) writeonly buffer AddedTriangleCountsBuffer { uint addedTriangleCounts[]; };

uniform uint nTriangles;
uniform float minSplitprojectionerrorToAllowSplit;

void main()
{
    uint index = InvocationIndex();
    if (index >= nTriangles)
        return;
    uint splitSides = 0u;
    for (uint side = 3u * index; side < 3u * index + 3u; ++side)
        if (edgeIds[side] != kNoEdge)
            splitSides += elected[edgeIds[side]];

    // A triangle that lies flat in one face may have three different normals too, if its vertices stand on creases.
    // But then no side of it is split, and the planes meet in its own.
    Triangle t = TriangleAt(index);
    vec3 normal = TriangleNormal(t.a.position, t.b.position, t.c.position);
    float height = abs(dot(CornerOf(t) - t.a.position, normal));
    bool cutsCorner = splitSides > 0u && height > 0.5 * minSplitprojectionerrorToAllowSplit;

    centerVertexCounts[index] = uint(cutsCorner);
    addedTriangleCounts[index] = splitSides + (cutsCorner ? 2u : 0u);
}
