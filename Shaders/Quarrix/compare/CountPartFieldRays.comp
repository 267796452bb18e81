#version 430
// Counts the seed rays of each triangle.

layout(local_size_x = 256) in;

#include "Kernel.glsl"
#include "MeshTriangle.glsl"
#include "PartField.glsl"

layout(std430, binding = 1) writeonly buffer RaysBuffer { uint rays[]; };

uniform uint nTriangles;

void main()
{
    uint triangle = InvocationIndex();
    if (triangle >= nTriangles)
        return;
    SeedRays seeds = SeedRaysOf(FieldTriangle(triangle));
    rays[triangle] = seeds.count.x * seeds.count.y;
}
