#version 430

#include "Camera.glsl"

uniform ivec2 WindowSize;

layout(location = 0) in vec3 position;
layout(location = 2) in int moveIndex;

flat out uint move;
flat out vec2 centre; // in pixels

void main()
{
    gl_Position = ToClip(position);
    move = uint(moveIndex);
    centre = (0.5 + 0.5 * gl_Position.xy / gl_Position.w) * vec2(WindowSize);
}
