#version 430
// Colours every triangle by the surface under its centre, and flags those that may be shaded with their vertex normals:
// none of them may differ from the centre's by more than the tolerance.

layout(local_size_x = 256) in;

#include "Kernel.glsl"
#include "ElementColors.glsl"
#include "SurfaceRecord.glsl"

layout(std430, binding = 0) buffer InstancesBuffer { uvec2 instances[]; };
layout(std430, binding = 3) readonly buffer CenterRecordsBuffer { uvec2 centerRecords[]; };
layout(std430, binding = 4) readonly buffer IndicesBuffer { uint indices[]; };
layout(std430, binding = 5) readonly buffer RecordsBuffer { uvec2 records[]; };

uniform uint nTriangles;
uniform float tolerance;

const uint kSmoothShaded = 0x40000000u;

void main()
{
    uint triangle = InvocationIndex();
    if (triangle >= nTriangles)
        return;
    uvec2 center = centerRecords[triangle];
    float difference = 0.0;
    for (uint corner = 3u * triangle; corner < 3u * triangle + 3u; ++corner)
        difference = max(difference, distance(RecordNormal(records[indices[corner]]), RecordNormal(center)));

    instances[triangle].x |= difference <= tolerance ? kSmoothShaded : 0u;
    instances[triangle].y = InstanceColorOf(center.y);
}
