#version 430
// Unpacks the three components in the first word of each 8-byte record.

layout(local_size_x = 256) in;

#include "Kernel.glsl"

layout(std430, binding = 0) readonly buffer RecordsBuffer { uvec2 records[]; };
layout(std430, binding = 1) writeonly buffer NormalsBuffer { vec4 normals[]; };

uniform uint nElements;
uniform int componentBitCount;
uniform float scale;
uniform float Offset;

void main()
{
    uint i = InvocationIndex();
    if (i >= nElements)
        return;
    uvec3 fields = uvec3(records[i].x) >> (uvec3(0u, 1u, 2u) * uint(componentBitCount));
    normals[i] = vec4(vec3(fields & ((1u << componentBitCount) - 1u)) * scale + Offset, 0.0);
}
