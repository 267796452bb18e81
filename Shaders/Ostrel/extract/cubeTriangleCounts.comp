#version 430
// Finds the place of each cube record in the order of the mesh, and counts its marching-cubes triangles there, for
// weldCubeTriangles.comp to place them.
//
// The mesh takes the cells in strips of StripWidth slabs of x: strip by strip, and in a strip row by row along y, each
// row across the strip in x and up in z. A vertex is then named again a few records after it was first named, where
// the order of the cells would name most vertices again only a whole slab later, so a renderer that keeps the vertices
// it shaded last shades most of them once.

layout(local_size_x = 128) in;

#include "CubeRecord.glsl"

layout(std430, binding = 0) readonly buffer Cubes { CubeRecord cubes[]; };
layout(std430, binding = 1) readonly buffer TriangleTable { uint triangleTable[]; };
layout(std430, binding = 2) readonly buffer RowStarts { uint rowStarts[]; }; // cubeRowStarts.comp
layout(std430, binding = 3) writeonly buffer TriangleCounts { uint triangleCounts[]; }; // in the mesh's order
layout(std430, binding = 4) writeonly buffer Places { uint places[]; }; // of each record in the mesh's order

#include "Invocation.glsl"
#include "TriangleTable.glsl"

uniform uvec3 CellCounts;
uniform uint CubeCount;
uniform uint StripWidth;

uint RowStart(uint x, uint y)
{
    return rowStarts[x * CellCounts.y + y];
}

void main()
{
    const uint index = InvocationIndex();
    if (index >= CubeCount)
        return;

    // A strip holds the same records in both orders. Before this record in it come the records of its own slab that
    // come before it, those of the slabs before it up to its row, and those of the slabs after it before its row.
    const CubeRecord cube = cubes[index];
    const uvec3 cell = CubeCell(cube, CellCounts);
    const uint firstSlab = cell.x - cell.x % StripWidth;
    const uint endSlab = min(firstSlab + StripWidth, CellCounts.x);
    uint place = RowStart(firstSlab, 0u) + index - RowStart(cell.x, 0u);
    for (uint x = firstSlab; x < endSlab; ++x)
    {
        if (x != cell.x)
            place += RowStart(x, x < cell.x ? cell.y + 1u : cell.y) - RowStart(x, 0u);
    }

    places[index] = place;
    triangleCounts[place] = CaseTriangleCount(CubeCase(cube));
}
