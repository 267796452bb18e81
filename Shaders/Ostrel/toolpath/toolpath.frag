#version 430
#include "ToolpathColours.glsl"

uniform vec4 ColorArc;

flat in float code;
out vec4 colour;

void main()
{
    // Discarded, not just transparent: what is hidden must leave no depth for picking to find.
    if (IsJump(code) || !IsShown(code))
        discard;
    colour = IsRapid(code) ? ColorRapid : IsArc(code) ? ColorArc : ColorCut;
}
