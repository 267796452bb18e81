#version 430
// Machine parts, workpieces and fixtures: flat-shaded meshes in one colour.

#include "Camera.glsl"
#include "PackedNormal.glsl"

layout(location = 0) in vec3 position;
layout(location = 1) in uint packedNormal;

out vec3 worldPosition;
flat out vec3 worldNormal;

void main()
{
    worldPosition = ToWorld(position);
    worldNormal = NormalToWorld(UnpackNormal(packedNormal));
    gl_Position = ToClip(position);
}
