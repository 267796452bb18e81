#version 430
// Flags the probes whose surface turns away from the viewer.

layout(local_size_x = 256) in;

#include "Kernel.glsl"
#include "BackFacing.glsl"

layout(std430, binding = 0) readonly buffer ProbesBuffer { vec4 probes[]; };
layout(std430, binding = 1) readonly buffer RecordsBuffer { uvec2 records[]; };
layout(std430, binding = 2) writeonly buffer CountsBuffer { uint counts[]; };

void main()
{
    uint probe = InvocationIndex();
    if (probe < vertexCount)
        counts[probe] = IsBackFacing(probes[probe], records[probe]) ? 1u : 0u;
}
