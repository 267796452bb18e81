#version 430
// The other triangles take the colour of their vertices.

layout(local_size_x = 256) in;

#include "Kernel.glsl"
#include "ElementColors.glsl"
#include "MixedPrefix.glsl"

layout(std430, binding = 0) writeonly buffer InstancesBuffer { uvec2 instances[]; };
layout(std430, binding = 1) readonly buffer IndicesBuffer { uint indices[]; };
layout(std430, binding = 2) readonly buffer RecordsBuffer { uvec2 records[]; };

uniform uint nTriangles;

void main()
{
    uint triangle = InvocationIndex();
    if (triangle >= nTriangles || IsMixed(triangle))
        return;
    instances[triangle].y = InstanceColorOf(records[indices[3u * triangle]].y);
}
