#version 430

layout(local_size_x = 256) in;

#include "Kernel.glsl"
#include "MaterialKernel.glsl"

uniform vec3 initialBoxFrom;
uniform vec3 initialBoxTo;

void main()
{
    uint point = InvocationIndex();
    if (point >= nPoints)
        return;
    SetProjection(point, ProjectOntoBox(points[point].xyz, initialBoxFrom, initialBoxTo, mat3(1.0)));
}
