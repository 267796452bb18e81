#version 430
// Places each vertex on its grid edge, in cells. All corners that share a vertex write the same point.

layout(local_size_x = 256) in;

#include "MarchingCubes.glsl"

layout(std430, binding = 3) readonly buffer IndicesBuffer { uint indices[]; };
layout(std430, binding = 4) writeonly buffer PositionsBuffer { vec4 positions[]; };

uniform uvec3 nCells;

void main()
{
    uint i = InvocationIndex();
    if (i >= nCubes)
        return;

    CubeRecord cube = cubes[i];
    vec3 cell = vec3(CubeCell(cube, nCells));
    uint first = FirstCorner(i);
    for (uint corner = first; corner < counts[i]; ++corner)
        positions[indices[corner]] = vec4(cell + EdgeCrossing(cube, EdgeOfCorner(CubeCase(cube), corner - first)), 0.0);
}
