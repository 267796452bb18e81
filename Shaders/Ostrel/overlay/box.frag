#version 430

uniform vec4 Color;

layout(location = 0) out vec4 fragmentColour;

void main()
{
    fragmentColour = Color;
}
