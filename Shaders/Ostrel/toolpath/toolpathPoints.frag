#version 430
#include "ToolpathColours.glsl"

uniform vec4 ColorPoint;

flat in float code;
out vec4 colour;

void main()
{
    if (IsInsideArc(code) || !IsShown(code) || distance(gl_PointCoord, vec2(0.5)) > 0.5)
        discard;
    colour = ColorPoint;
}
