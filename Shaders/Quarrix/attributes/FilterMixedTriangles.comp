#version 430
// Lists the mixed triangles and their centres.

layout(local_size_x = 256) in;

#include "Kernel.glsl"
#include "MixedPrefix.glsl"
#include "TriangleCorners.glsl"

layout(std430, binding = 4) writeonly buffer CentersBuffer { vec4 centers[]; };
layout(std430, binding = 5) writeonly buffer MixedTrianglesBuffer { uint mixedTriangles[]; };

void main()
{
    uint triangle = InvocationIndex();
    if (triangle >= nTriangles || !IsMixed(triangle))
        return;
    centers[MixedBefore(triangle)] = CenterOf(triangle);
    mixedTriangles[MixedBefore(triangle)] = triangle;
}
