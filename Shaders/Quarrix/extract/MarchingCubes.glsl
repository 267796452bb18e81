// What the passes of the extraction share. Include this after the local size is declared.

#include "CubeRecord.glsl"
#include "Kernel.glsl"

layout(std430, binding = 0) readonly buffer CubesBuffer { CubeRecord cubes[]; };
// Triangle corners of each cube; from the second pass on, their inclusive prefix sum.
layout(std430, binding = 1) buffer CountsBuffer { uint counts[]; };
// In the first pass the corner count of each case, later its 16 edge numbers as bytes.
layout(std430, binding = 2) readonly buffer TableBuffer { uint table[]; };

uniform uint nCubes;

uint FirstCorner(uint cube)
{
    return cube > 0u ? counts[cube - 1u] : 0u;
}

uint EdgeOfCorner(uint cubeCase, uint corner)
{
    return bitfieldExtract(table[4u * cubeCase + corner / 4u], 8 * int(corner % 4u), 8);
}
