#version 430
// Counts the chunks of grid lines near each triangle.

layout(local_size_x = 256) in;

layout(std430, binding = 1) writeonly buffer Counts { uint chunkCounts[]; };
#define VERTEX_BINDING 2
#define INDEX_BINDING 3

#include "Invocation.glsl"
#include "Model.glsl"
#include "TriangleBox.glsl"

uniform mat4 WorldToAxisAlignedDF;
uniform uvec3 AxisAlignedDFResolution;
uniform uint ChunkSize;
uniform uint Expand;

void main()
{
    const uint triangle = InvocationIndex();
    if (triangle >= TrianglesCount)
        return;
    const PointBox box = PointsNear(ModelTriangle(triangle, WorldToAxisAlignedDF), Expand, AxisAlignedDFResolution);
    chunkCounts[triangle] = (LineCount(box) + ChunkSize - 1u) / ChunkSize;
}
