#version 430
// Counts the marching-cubes triangles of each cube record, for weldCubeTriangles.comp to place them.

layout(local_size_x = 128) in;

#include "CubeRecord.glsl"

layout(std430, binding = 0) readonly buffer Cubes { CubeRecord cubes[]; };
layout(std430, binding = 1) readonly buffer TriangleTable { uint triangleTable[]; };
layout(std430, binding = 2) writeonly buffer TriangleCounts { uint triangleCounts[]; };

#include "Invocation.glsl"
#include "TriangleTable.glsl"

uniform uint CubeCount;

void main()
{
    const uint index = InvocationIndex();
    if (index < CubeCount)
        triangleCounts[index] = CaseTriangleCount(CubeCase(cubes[index]));
}
