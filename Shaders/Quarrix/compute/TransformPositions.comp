#version 430

layout(local_size_x = 256) in;

#include "Kernel.glsl"

layout(std430, binding = 0) buffer PointsBuffer { vec4 points[]; };

uniform uint nElements;
uniform mat4 transformation;

void main()
{
    uint i = InvocationIndex();
    if (i >= nElements)
        return;
    points[i].xyz = (transformation * vec4(points[i].xyz, 1.0)).xyz;
}
