#version 430
// Counts the words that the cube records of each column of cells will take.

layout(local_size_x = 128) in;

layout(std430, binding = 0) readonly buffer PointBits { uint pointBits[]; };
layout(std430, binding = 1) writeonly buffer ColumnCounts { uint columnWords[]; };

#include "Invocation.glsl"
#include "PointBits.glsl"

const uint kWordsPerCube = 5u;

void main()
{
    const uvec3 cells = NoOfPoints - 1u;
    const uint index = InvocationIndex();
    if (index >= cells.x * cells.y)
        return;

    uint cubes = 0u;
    for (uint word = 0u; word < WordsPerColumn(); ++word)
        cubes += uint(bitCount(SurfaceCells(ReadCorners(DivideSmall(index, cells.y), word))));
    columnWords[index] = cubes * kWordsPerCube;
}
