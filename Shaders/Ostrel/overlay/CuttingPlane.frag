#version 430

uniform vec4 Color; // of the cut faces that the stencil test lets through, or the tint of the whole plane

layout(location = 0) out vec4 fragmentColour;

void main()
{
    fragmentColour = Color;
}
