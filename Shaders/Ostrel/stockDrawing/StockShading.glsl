// The light on the stock, which is the same for its cubes and for its mesh.
#include "Lighting.glsl"

uniform vec3 lightDir;
uniform vec3 camPos;         // the eye, or the direction towards it in an orthographic view
uniform uint projectionView; // 1 in an orthographic view

vec4 ShadeStock(vec3 colour, vec3 normal, vec3 world)
{
    vec3 toEye = projectionView != 0u ? camPos : camPos - world;
    return vec4(Shade(colour, normal, lightDir, toEye, kDefaultGloss), 1.0);
}
