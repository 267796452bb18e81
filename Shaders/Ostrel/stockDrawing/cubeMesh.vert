#version 430
// The welded triangles of the cube records (weldCubeTriangles.comp): a crossing of the surface with a grid edge.
#include "Camera.glsl"

layout(location = 0) in vec3 position; // in cells
layout(location = 1) in uint colourIndex;
layout(location = 2) in vec3 normal; // in cells; the face normal in a triangle's own last vertex (cubeLastCorners.comp)

uniform vec4 Colors[8];

out vec3 world;
out vec3 colour;
flat out vec3 faceNormal; // taken from the triangle's last vertex

void main()
{
    world = ToWorld(position);
    colour = Colors[colourIndex].rgb;
    faceNormal = normal;
    gl_Position = WorldToClip(world);
}
