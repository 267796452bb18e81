#version 430
// Starts every point with no surface.

layout(local_size_x = 256) in;

#include "Kernel.glsl"
#include "MaterialKernel.glsl"

uniform bool distanceOnly;

void main()
{
    uint point = InvocationIndex();
    if (point >= nPoints)
        return;
    distances[point] = kNoSurface;
    if (!distanceOnly)
        projections[point] = kNoProjection;
}
