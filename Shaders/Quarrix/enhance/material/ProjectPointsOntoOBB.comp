#version 430
// The transformation may turn, move, mirror and scale the box along its own axes.

layout(local_size_x = 256) in;

#include "Kernel.glsl"
#include "MaterialKernel.glsl"

uniform vec3 BoxFrom;
uniform vec3 BoxTo;
uniform mat4 Transformation;

void main()
{
    uint point = InvocationIndex();
    if (point >= nPoints)
        return;
    mat3 edges = mat3(Transformation);
    vec3 scale = vec3(length(edges[0]), length(edges[1]), length(edges[2]));
    mat3 axes = mat3(edges[0] / scale.x, edges[1] / scale.y, edges[2] / scale.z);
    vec3 local = (points[point].xyz - Transformation[3].xyz) * axes;
    SetProjection(point, ProjectOntoBox(local, BoxFrom * scale, BoxTo * scale, axes));
}
