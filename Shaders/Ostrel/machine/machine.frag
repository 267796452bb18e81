#version 430

#include "CuttingPlane.glsl"
#include "Lighting.glsl"

uniform vec3 color;
uniform vec4 lightColor;
uniform vec3 lightDir; // towards the light
uniform vec3 camPos;
uniform float gloss;
uniform float dim; // scales the brightness

in vec3 worldPosition;
flat in vec3 worldNormal;

out vec4 fragColor;

void main()
{
    if (IsCutAway(worldPosition))
        discard;

    vec3 lit = Shade(color, worldNormal, lightDir, camPos - worldPosition, gloss);
    fragColor = vec4(dim * lightColor.rgb * lit, 1.0);
}
