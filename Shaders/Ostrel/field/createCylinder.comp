#version 430
// Creates a bar or a tube along any axis.

layout(local_size_x = 128) in;

layout(std430, binding = 0) buffer Points { uint points[]; };
layout(std430, binding = 1) buffer Occupancy { uint occupancy[]; };

#include "CreateStock.glsl"

uniform vec3 CylinderFrom; // All in grid coordinates.
uniform vec3 CylinderEnd;
uniform float Radius;
uniform float InnerRadius;

/// Where `origin + t * direction` is shorter than the radius.
Span WithinRadius(vec3 origin, vec3 direction, float radius)
{
    const float speed2 = dot(direction, direction);
    if (speed2 < 1.0e-12)
        return length(origin) < radius ? kWholeLine : kNoSpan;

    const float nearest = -dot(origin, direction) / speed2;
    const vec3 miss = origin + nearest * direction;
    const float room = radius * radius - dot(miss, miss);
    return room > 0.0 ? Grown(Span(nearest, nearest), sqrt(room / speed2)) : kNoSpan;
}

void CarveAir(GridLine line, uint lineIndex)
{
    const vec3 axis = normalize(CylinderEnd - CylinderFrom);
    const vec3 origin = vec3(line.origin) - CylinderFrom;
    const vec3 direction = AxisDirection(line.axis);
    const vec3 radialOrigin = origin - dot(origin, axis) * axis;
    const vec3 radialDirection = direction - dot(direction, axis) * axis;

    const Span ends = Span(0.0, distance(CylinderFrom, CylinderEnd));
    const Span betweenEnds = SpanWithin(dot(origin, axis), dot(direction, axis), ends);
    KeepOnly(line, Intersection(betweenEnds, WithinRadius(radialOrigin, radialDirection, Radius)));

    // The bore runs on beyond the ends, so that it never leaves a film over them.
    RemoveAir(line, WithinRadius(radialOrigin, radialDirection, InnerRadius));
}
