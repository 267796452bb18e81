#version 430
#include "CuttingPlane.glsl"
#include "StockShading.glsl"

in vec3 world;
flat in vec3 normal;
in vec3 colour;

layout(location = 0) out vec4 fragmentColour;

void main()
{
    if (IsCutAway(world))
        discard;
    fragmentColour = ShadeStock(CutColour(colour), normal, world);
}
