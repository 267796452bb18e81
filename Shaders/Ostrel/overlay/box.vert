#version 430

#include "Camera.glsl"

layout(location = 0) in vec3 position;

void main()
{
    gl_Position = ToClip(position);
}
