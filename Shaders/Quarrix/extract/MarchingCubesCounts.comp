#version 430
// Counts the triangle corners of each cube.

layout(local_size_x = 256) in;

#include "MarchingCubes.glsl"

void main()
{
    uint i = InvocationIndex();
    if (i < nCubes)
        counts[i] = table[CubeCase(cubes[i])];
}
