#version 430
// A point that another surface would leave outside the intersection box ends on the box.

layout(local_size_x = 256) in;

#include "Kernel.glsl"
#include "MaterialKernel.glsl"

uniform vec3 stockIntersectFrom;
uniform vec3 stockIntersectTo;
uniform float maxError;

void main()
{
    uint point = InvocationIndex();
    if (point >= nPoints)
        return;
    Projection projection = projections[point];
    float clearance = DecodeClearance(projection.clearance);
    vec3 position = points[point].xyz;
    vec3 move = clearance * DecodeDirection(projection.normal);
    vec3 allowed = clamp(move, stockIntersectFrom - position, stockIntersectTo - position);

    // A smaller overshoot is rounding, and the point keeps the normal of its surface.
    if (abs(clearance) <= maxError && distance(move, allowed) > maxError / 1024.0)
        SetProjection(point, MakeProjection(-length(allowed), -allowed, projection.element));
}
