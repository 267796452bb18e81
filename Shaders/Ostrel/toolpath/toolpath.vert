#version 430
#include "Camera.glsl"

layout(location = 0) in vec3 position;
layout(location = 1) in float colourCode;

// Flat, so that a segment takes the code of its last vertex: that of the move it belongs to.
flat out float code;

// Lifts the path off the surface it has cut, which it would otherwise fight with.
const float kDepthBias = 2e-5;

void main()
{
    code = colourCode;
    gl_Position = ToClip(position);
    gl_Position.z -= kDepthBias * gl_Position.w;
}
