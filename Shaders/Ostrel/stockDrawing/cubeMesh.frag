#version 430
// The welded cube mesh of a whole stock. It never discards, so that a renderer may test depth before shading.
#include "CubeMeshShading.glsl"

void main()
{
    fragmentColour = ShadeCubeMesh();
}
