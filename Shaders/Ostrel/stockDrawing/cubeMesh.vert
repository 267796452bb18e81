#version 430
// The welded triangles of the cube records (weldCubeTriangles.comp): a crossing of the surface with a grid edge.
#include "Camera.glsl"
#include "CubeMeshVertex.glsl"

layout(location = 0) in vec3 position; // in cells
layout(location = 1) in uint tag;

uniform vec4 Colors[8];

out vec3 world;
out vec3 colour;
flat out uint triangle; // taken from the triangle's last vertex, its own (cubeLastCorners.comp)

void main()
{
    world = ToWorld(position);
    colour = Colors[TagColour(tag)].rgb;
    triangle = TagTriangle(tag);
    gl_Position = WorldToClip(world);
}
