#version 430
// The welded triangles of the cube records (weldCubeTriangles.comp): a crossing of the surface with a grid edge.
#include "Camera.glsl"

layout(location = 0) in vec3 position; // in cells
layout(location = 1) in uint colourIndex;

uniform vec4 Colors[8];

out vec3 world;
out vec3 colour;

void main()
{
    world = ToWorld(position);
    colour = Colors[colourIndex].rgb;
    gl_Position = WorldToClip(world);
}
