#version 430
// The first record of each row of cells, the cells that share x and y, for cubeTriangleCounts.comp to find the place of
// a record in the order of the mesh. A row without records starts where the next one does; the entry after the last
// row is the number of records.

layout(local_size_x = 128) in;

#include "CubeRecord.glsl"

layout(std430, binding = 0) readonly buffer Cubes { CubeRecord cubes[]; };
layout(std430, binding = 1) writeonly buffer RowStarts { uint rowStarts[]; };

#include "Invocation.glsl"

uniform uvec3 CellCounts;
uniform uint CubeCount;

void main()
{
    const uint row = InvocationIndex();
    if (row > CellCounts.x * CellCounts.y)
        return;

    // The records stand in the order of their cells, whose rows are runs of CellCounts.z.
    const uint firstCell = row * CellCounts.z;
    uint below = 0u;
    uint above = CubeCount;
    while (below < above)
    {
        const uint middle = below + (above - below) / 2u;
        if (cubes[middle].cell < firstCell)
            below = middle + 1u;
        else
            above = middle;
    }
    rowStarts[row] = below;
}
