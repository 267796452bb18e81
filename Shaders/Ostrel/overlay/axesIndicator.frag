#version 430

uniform vec4 lightColor;

in float facing;

layout(location = 0) out vec4 fragmentColour;

const float kRimBrightness = 0.5;

// Without a depth test a back face may cover a front face, so both are shaded alike.
void main()
{
    fragmentColour = vec4(lightColor.rgb * mix(kRimBrightness, 1.0, abs(facing)), lightColor.a);
}
