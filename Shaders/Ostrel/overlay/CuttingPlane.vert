#version 430

#include "Camera.glsl"

layout(location = 0) in vec3 corner; // of the square from -1 to 1 in x and y

void main()
{
    gl_Position = ToClip(corner);
}
