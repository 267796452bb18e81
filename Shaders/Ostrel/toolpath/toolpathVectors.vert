#version 430
#include "Camera.glsl"

layout(location = 0) in vec3 position;
layout(location = 1) in float colourCode;

flat out float code;

void main()
{
    code = colourCode;
    gl_Position = ToClip(position);
}
