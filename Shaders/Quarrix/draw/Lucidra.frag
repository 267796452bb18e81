#version 430
// Shades the Lucidra maps as the stock: the element colours, or the deviation classes while the comparison with the
// part is on. The depth map keeps the image in its place among the scene's other objects.

#include "CompareBand.glsl"
#include "Lighting.glsl"

in vec2 uv;

uniform sampler2D normalMap;
uniform sampler2D depthMap;
uniform sampler2D colorMap; // RGBA8, or the deviations in red while the comparison is on.

uniform mat4 model;
uniform vec3 lookDir; // From the eye into the scene.
uniform int useDepth;
uniform int compareActive;
uniform float compareTolerance;
uniform float compareOffset;
uniform vec3 minColor;
uniform vec3 goodColor;
uniform vec3 maxColor;

out vec4 fragmentColor;

void main()
{
    float depth = texture(depthMap, uv).r;
    if (depth >= 1.0)
        discard;

    vec3 colour;
    if (compareActive != 0)
    {
        uint band = CompareClassOf(texture(colorMap, uv).r, compareOffset, compareTolerance);
        colour = band == kBelowBand ? minColor : band == kAboveBand ? maxColor : goodColor;
    }
    else
        colour = texture(colorMap, uv).rgb;

    vec3 normal = mat3(model) * texture(normalMap, uv).xyz;
    vec3 towardsEye = -lookDir;
    fragmentColor = vec4(Shade(colour, dot(normal, normal) > 0.0 ? normal : towardsEye, towardsEye), 1.0);
    gl_FragDepth = useDepth != 0 ? depth : gl_FragCoord.z;
}
