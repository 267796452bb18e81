#version 430
// The stock surface drawn once more, to find the point of it that each pixel of a depth image shows.

layout(location = 0) in vec3 position;

#include "SurfaceClip.glsl"

out vec3 surfacePoint;

void main()
{
    gl_Position = SurfaceToClip(position);
    surfacePoint = position;
}
