#version 430

uniform vec4 ColorSelected;

flat in int shown;

layout(location = 0) out vec4 fragmentColour;

void main()
{
    if (shown == 0 || distance(gl_PointCoord, vec2(0.5)) > 0.5)
        discard;
    fragmentColour = ColorSelected;
}
