#version 430
// Writes the cube records of each column of cells. An edge's byte comes from its owner alone, so the cubes around an
// edge agree on it.

layout(local_size_x = 128) in;

#include "CubeRecord.glsl"

layout(std430, binding = 0) readonly buffer Points { uint points[]; };
layout(std430, binding = 1) readonly buffer ColumnPrefix { uint wordsUpTo[]; };
layout(std430, binding = 2) readonly buffer PointBits { uint pointBits[]; };
layout(std430, binding = 3) writeonly buffer Cubes { CubeRecord cubes[]; };

#include "Invocation.glsl"
#include "PointBits.glsl"

uniform uint InitialBlockDistinct;

const uint kWordsPerCube = 5u;

CubeRecord MakeCube(uvec3 cell, CornerWords cornerWords, uint bit)
{
    uint values[8];
    bool inside[8];
    uint colors[8];
    for (int corner = 0; corner < 8; ++corner)
    {
        values[corner] = points[PointIndex(cell + kCornerOffset[corner], NoOfPoints)];
        inside[corner] = (((corner < 4 ? cornerWords.lower : cornerWords.upper)[corner & 3] >> bit) & 1u) != 0u;
        colors[corner] = kInitialColor;
    }

    CubeRecord cube = CubeRecord(uint[](0u, 0u, 0u), 0u, PointIndex(cell, NoOfPoints - 1u));
    for (int edge = 0; edge < 12; ++edge)
    {
        const uint owner = kEdgeOwner[edge];
        const uint farEnd = kEdgeFarEnd[edge];
        const uint slot = kEdgeByte[edge];
        const bool crosses = inside[owner] != inside[farEnd];
        const uint value = crosses ? values[owner] : kFullPoint;
        cube.edges[slot / 4u] |= SurfaceByte(value, kEdgeAxis[edge], inside[owner]) << (8u * (slot % 4u));

        // The field keeps a crossing's colour at the owner, and the record wants it at the inside end.
        const uint color = PointColor(value);
        colors[owner] = max(colors[owner], color);
        colors[farEnd] = max(colors[farEnd], color);
    }

    for (int corner = 0; corner < 8; ++corner)
    {
        const bool blendsIn = colors[corner] == kInitialColor && InitialBlockDistinct == 0u;
        const uint color = blendsIn ? kPlainCutColor : colors[corner];
        cube.corners |= (uint(inside[corner]) | color << 1) << (4 * corner);
    }
    return cube;
}

void main()
{
    const uvec3 cells = NoOfPoints - 1u;
    const uint index = InvocationIndex();
    if (index >= cells.x * cells.y)
        return;

    const uvec2 column = DivideSmall(index, cells.y);
    uint next = index > 0u ? wordsUpTo[index - 1u] / kWordsPerCube : 0u;
    const uint end = wordsUpTo[index] / kWordsPerCube;

    uint word = 0u;
    uint left = 0u;
    CornerWords corners;
    while (next < end)
    {
        for (; left == 0u; ++word)
        {
            corners = ReadCorners(column, word);
            left = SurfaceCells(corners);
        }
        const uint bit = uint(findLSB(left));
        left &= left - 1u;
        cubes[next++] = MakeCube(uvec3(column, 32u * (word - 1u) + bit), corners, bit);
    }
}
