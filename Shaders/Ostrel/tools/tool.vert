#version 430
// Meshes that carry their own colours: tools, holders and mounts.

#include "Camera.glsl"
#include "PackedNormal.glsl"

layout(location = 0) in vec3 position;
layout(location = 1) in uint normalAndClass;
layout(location = 2) in uint colour;
layout(location = 3) in float gloss;

uniform vec3 colorizeColor;
uniform float colorizeFrac;
uniform uint colorizeTypes; // a bit for each part class

out Surface
{
    vec3 world;
    vec3 normal;
    vec3 colour;
    float gloss;
}
surface;

const uint kPartClassShift = 30u; // the C++ twin is in Ostrel/tools/mesh/DisplayVertices.cpp

void main()
{
    uint partClass = normalAndClass >> kPartClassShift;
    bool colourised = (colorizeTypes & (1u << partClass)) != 0u;

    surface.world = ToWorld(position);
    surface.normal = NormalToWorld(UnpackNormal(normalAndClass));
    surface.colour = mix(UnpackColour(colour), colorizeColor, colourised ? colorizeFrac : 0.0);
    surface.gloss = gloss;
    gl_Position = ToClip(position);
}
