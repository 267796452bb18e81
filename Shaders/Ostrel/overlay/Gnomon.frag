#version 430

uniform vec4 lightColor;

in float facing;

layout(location = 0) out vec4 fragmentColour;

const float kRimBrightness = 0.6;

void main()
{
    // There is no depth test, and the far side would show through a dimmed handle.
    if (facing < 0.0)
        discard;
    fragmentColour = vec4(lightColor.rgb * mix(kRimBrightness, 1.0, facing), lightColor.a);
}
