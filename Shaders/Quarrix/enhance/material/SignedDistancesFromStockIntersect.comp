#version 430
// The faces of the intersection box bound the material like any other surface.

layout(local_size_x = 256) in;

#include "Kernel.glsl"
#include "MaterialKernel.glsl"

uniform vec3 stockIntersectFrom;
uniform vec3 stockIntersectTo;

void main()
{
    uint point = InvocationIndex();
    if (point >= nPoints)
        return;
    Projection onBox = ProjectOntoBox(points[point].xyz, stockIntersectFrom, stockIntersectTo, mat3(1.0));
    if (onBox.clearance < distances[point])
        SetProjection(point, onBox);
}
