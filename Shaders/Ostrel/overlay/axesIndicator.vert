#version 430

#include "Camera.glsl"
#include "PackedNormal.glsl"

layout(location = 0) in vec3 position;
layout(location = 1) in uint packedNormal;

out float facing; // cosine between the normal and the line of sight

void main()
{
    vec3 normal = UnpackNormal(packedNormal);
    bool hasNormal = dot(normal, normal) > 0.25; // letters have none
    facing = hasNormal ? dot(normalize(NormalToWorld(normal)), TowardsViewer()) : 1.0;
    gl_Position = ToClip(position);
}
