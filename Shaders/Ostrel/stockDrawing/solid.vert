#version 430
// The finished stock mesh.
#include "Camera.glsl"
#include "PackedNormal.glsl"

layout(location = 0) in vec3 position;
layout(location = 1) in float vertexDeviation;
layout(location = 2) in uint packedNormal; // only the exact model has it

uniform bool HasVertexNormals;

out vec3 world;
out vec3 vertexNormal;
out float deviation;

void main()
{
    world = ToWorld(position);
    vertexNormal = HasVertexNormals ? UnpackNormal(packedNormal) : vec3(0.0);
    deviation = vertexDeviation;
    gl_Position = ToClip(position);
}
