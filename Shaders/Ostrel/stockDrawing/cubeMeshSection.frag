#version 430
// The welded cube mesh of a stock that a section plane opens.
#include "CubeMeshShading.glsl"
#include "CuttingPlane.glsl"

void main()
{
    if (IsCutAway(world))
        discard;
    fragmentColour = ShadeCubeMesh();
}
