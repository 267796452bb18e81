#version 430

layout(local_size_x = 256) in;

#include "Kernel.glsl"
#include "TriangleCorners.glsl"

layout(std430, binding = 2) writeonly buffer CentersBuffer { vec4 centers[]; };

void main()
{
    uint triangle = InvocationIndex();
    if (triangle >= nTriangles)
        return;
    centers[triangle] = CenterOf(triangle);
}
