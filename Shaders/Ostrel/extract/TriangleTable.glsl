// The marching-cubes triangle table in a storage buffer: 16 bytes for each case, edge numbers in threes, 255 after the
// last. C++ twin: Quarrix/Source/math/MarchingCubesTable.h. The includer declares `uint triangleTable[]`.

const uint kEndOfTriangles = 255u;
const uint kMostTrianglesPerCube = 5u;

uint TableEntry(uint cubeCase, uint column)
{
    return (triangleTable[4u * cubeCase + column / 4u] >> (8u * (column % 4u))) & 0xFFu;
}

uint CaseTriangleCount(uint cubeCase)
{
    uint count = 0u;
    while (count < kMostTrianglesPerCube && TableEntry(cubeCase, 3u * count) != kEndOfTriangles)
        ++count;
    return count;
}
