#version 430
// Plain geometry in model coordinates.

layout(location = 0) in vec3 position;
layout(location = 1) in vec3 color;

#include "SurfaceClip.glsl"

out vec3 vertexColor;

void main()
{
    gl_Position = SurfaceToClip(position);
    vertexColor = color;
}
