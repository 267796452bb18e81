#version 430

uniform vec4 ColorToolPoint;
uniform float LineFlag; // 0 for the marker, which is round; 1 for the axis line and its end

out vec4 fragmentColour;

void main()
{
    if (LineFlag == 0.0 && distance(gl_PointCoord, vec2(0.5)) > 0.5)
        discard;
    fragmentColour = ColorToolPoint;
}
