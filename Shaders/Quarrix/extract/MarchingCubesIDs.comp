#version 430
// Gives each triangle corner the id of the grid edge it lies on.

layout(local_size_x = 256) in;

#include "MarchingCubes.glsl"

layout(std430, binding = 3) writeonly buffer IdsBuffer { uint ids[]; };

uniform uvec3 nCells;

void main()
{
    uint i = InvocationIndex();
    if (i >= nCubes)
        return;

    CubeRecord cube = cubes[i];
    uint first = FirstCorner(i);
    for (uint corner = first; corner < counts[i]; ++corner)
        ids[corner] = EdgeId(cube, EdgeOfCorner(CubeCase(cube), corner - first), nCells);
}
