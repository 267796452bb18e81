// The light on the stock, which is the same for its cubes and for its mesh.
#include "Lighting.glsl"

uniform vec3 lightDir;
uniform vec3 camPos;         // the eye, or the direction towards it in an orthographic view
uniform uint projectionView; // 1 in an orthographic view

// One colour for the whole stock, in place of the colours of its cuts.
uniform bool useUniformColor;
uniform vec4 uniformColor;

vec3 CutColour(vec3 colour)
{
    return useUniformColor ? uniformColor.rgb : colour;
}

vec4 ShadeStock(vec3 colour, vec3 normal, vec3 world)
{
    vec3 toEye = projectionView != 0u ? camPos : camPos - world;
    return vec4(Shade(colour, normal, lightDir, toEye, kDefaultGloss), 1.0);
}
