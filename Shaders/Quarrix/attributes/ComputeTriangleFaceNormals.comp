#version 430
// Writes the first word of every instance record.

layout(local_size_x = 512) in;

#include "Kernel.glsl"
#include "SurfaceRecord.glsl"
#include "TriangleCorners.glsl"

layout(std430, binding = 2) writeonly buffer InstancesBuffer { uvec2 instances[]; };

const uint kHasFaceNormal = 0x80000000u;

void main()
{
    uint triangle = InvocationIndex();
    if (triangle >= nTriangles)
        return;
    instances[triangle].x = PackNormalRounded(FaceNormalOf(triangle)) | kHasFaceNormal;
}
