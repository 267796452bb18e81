#version 430

#include "PackedNormal.glsl"

uniform mat4 camMatrix; // straight to normalised device coordinates, with z towards the viewer
uniform mat4 model;

layout(location = 0) in vec3 position;
layout(location = 1) in uint packedNormal;

out float facing; // cosine between the normal and the line of sight

void main()
{
    mat4 toScreen = camMatrix * model;
    facing = (mat3(toScreen) * normalize(UnpackNormal(packedNormal))).z;
    gl_Position = toScreen * vec4(position, 1.0);
}
