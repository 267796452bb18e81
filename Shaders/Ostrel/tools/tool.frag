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

void main()
{
    if (IsCutAway(surface.world))
        discard;

    vec3 colour = surface.colour + (1.0 - surface.colour) * kRoomReflection * surface.gloss;
    vec3 lit = Shade(colour, surface.normal, lightDir, camPos - surface.world, surface.gloss);
    fragmentColour = vec4(lit, 1.0) * lightColor;
}
