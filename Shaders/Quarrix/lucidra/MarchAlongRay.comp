#version 430
// Moves points a fixed distance along their lines of sight, away from the viewer: into the material behind the pixel.

layout(local_size_x = 512) in;

#include "Kernel.glsl"
#include "ViewRay.glsl"

layout(std430, binding = 0) readonly buffer InputBuffer { vec4 pointsIn[]; };
layout(std430, binding = 1) writeonly buffer OutputBuffer { vec4 pointsOut[]; };

uniform float fixedDistance; // In model units.

void main()
{
    uint point = InvocationIndex();
    if (point >= vertexCount)
        return;
    vec4 p = pointsIn[point];
    vec3 world = (modelMatrix * vec4(p.xyz, 1.0)).xyz;
    vec3 along = inverse(mat3(modelMatrix)) * ViewDirectionAt(world);
    pointsOut[point] = vec4(p.xyz + fixedDistance * normalize(along), p.w);
}
