#version 430
// The marker at the tool's reference point, and the line along its axis.

#include "Camera.glsl"

layout(location = 0) in vec3 position;

void main()
{
    gl_Position = ToClip(position);
}
