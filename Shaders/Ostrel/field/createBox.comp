#version 430
// Creates a box in any orientation.

layout(local_size_x = 128) in;

layout(std430, binding = 0) buffer Points { uint points[]; };
layout(std430, binding = 1) buffer Occupancy { uint occupancy[]; };

#include "CreateStock.glsl"

uniform vec3 BoxMinimumCorner;
uniform vec3 BoxMaximumCorner;
uniform mat4 Transformation; // From the box's coordinates to the grid's.

void CarveAir(GridLine line, uint lineIndex)
{
    const mat3 boxFromGrid = inverse(mat3(Transformation));
    const vec3 origin = boxFromGrid * (vec3(line.origin) - Transformation[3].xyz);
    const vec3 direction = boxFromGrid * AxisDirection(line.axis);

    Span material = kWholeLine;
    for (int i = 0; i < 3; ++i)
    {
        const Span sides = Span(BoxMinimumCorner[i], BoxMaximumCorner[i]);
        material = Intersection(material, SpanWithin(origin[i], direction[i], sides));
    }
    KeepOnly(line, material);
}
