#version 430
// A bar, or a tube when it has an inner radius.

layout(local_size_x = 256) in;

#include "Kernel.glsl"
#include "MaterialKernel.glsl"

uniform vec3 initialCylinderFrom;
uniform vec3 initialCylinderTo;
uniform float initialCylinderRadius;
uniform float initialCylinderInnerRadius;

void main()
{
    uint point = InvocationIndex();
    if (point >= nPoints)
        return;
    vec3 axis = normalize(initialCylinderTo - initialCylinderFrom);
    vec3 offset = points[point].xyz - initialCylinderFrom;
    float height = dot(offset, axis);
    vec3 radial = offset - height * axis;
    float radius = length(radial);

    float above = height - distance(initialCylinderFrom, initialCylinderTo);
    float inBore = initialCylinderInnerRadius > 0.0 ? initialCylinderInnerRadius - radius : -1e30;
    vec3 beyond = vec3(radius - initialCylinderRadius, inBore, max(above, -height));
    vec3 outward = NormalizeOrZero(radial);
    SetProjection(point, ProjectOntoSlabs(beyond, mat3(outward, -outward, above > -height ? axis : -axis)));
}
