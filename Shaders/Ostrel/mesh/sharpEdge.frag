#version 430

#include "CuttingPlane.glsl"

in vec3 worldPosition;

layout(location = 0) out vec4 fragmentColour;

const vec4 kEdgeColour = vec4(0.08, 0.08, 0.09, 1.0);

void main()
{
    if (IsCutAway(worldPosition))
        discard;
    fragmentColour = kEdgeColour;
}
