#version 430

#include "CuttingPlane.glsl"
#include "Lighting.glsl"

in Surface
{
    vec3 world;
    vec3 normal;
    vec3 colour;
    float gloss;
}
surface;

uniform vec4 lightColor;
uniform vec3 lightDir;
uniform vec3 camPos;

out vec4 fragmentColour;

// Holders are nearly black and very glossy. Such metal shows its form by mirroring the room, so gloss also adds a grey
// that is lit like paint.
const float kRoomReflection = 0.06;

// The light sits at the eye, so a brighter highlight would turn a flat face white when it is seen head-on.
const float kBrightestHighlight = 1.3;

void main()
{
    if (IsCutAway(surface.world))
        discard;

    vec3 colour = surface.colour + (1.0 - surface.colour) * kRoomReflection * surface.gloss;
    vec3 lit = Shade(colour, surface.normal, lightDir, camPos - surface.world, min(surface.gloss, kBrightestHighlight));
    fragmentColour = vec4(lit, 1.0) * lightColor;
}
