#version 430
#include "ToolpathColours.glsl"

uniform vec4 ColorVector;

flat in float code;
out vec4 colour;

void main()
{
    if (!IsShown(code))
        discard;
    colour = ColorVector;
}
