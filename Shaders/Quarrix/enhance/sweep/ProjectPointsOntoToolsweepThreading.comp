#version 430
// Projects candidate points onto the sweeps of a planar tool: prisms between its outline at either end of the move.

layout(local_size_x = 32) in;

#include "Kernel.glsl"
#include "ProjectWorkUnit.glsl"

uniform uint ValidElementTypes;
uniform uvec2 linkSweeps; // The first and the last sweep of this tool.

const uint kPlaneSearchSteps = 4u;

// The point in the tool's frame at t; z is its height over the tool's plane.
vec3 InToolFrame(Sweep sweep, vec3 point, float t)
{
    return (point - TipAt(sweep, t)) * FrameAt(sweep, t);
}

// Whether the sweep before or after this one carries the prism on, so that the face between them is none. The move
// that leads to an arc lies beyond the arc's header.
bool IsCarriedOn(uint element, int direction, float advance)
{
    uint neighbor = element + uint(direction);
    if (neighbor >= linkSweeps.x && neighbor <= linkSweeps.y && IsArcHeader(elements[neighbor].code))
        neighbor += uint(direction);
    if (neighbor < linkSweeps.x || neighbor > linkSweeps.y || (neighbor == finalSweep && finalSweepFraction <= 0.0))
        return false;
    Sweep sweep = LoadSweep(neighbor);
    return HasElementType(ValidElementTypes, sweep.code) && dot(sweep.move, FrameAt(sweep, 0.5)[2]) * advance > 0.0;
}

// The distance from the solid behind two faces, which are taken to meet at a right angle.
SweepDistance Intersect(SweepDistance a, SweepDistance b)
{
    if (min(a.distance, b.distance) <= 0.0)
        return a.distance < b.distance ? b : a;
    return SweepDistance(length(vec2(a.distance, b.distance)),
                         a.distance * normalize(a.normal) + b.distance * normalize(b.normal));
}

SweepDistance DistanceToSweep(Sweep sweep, uint element, vec3 point, float ceiling)
{
    float startHeight = InToolFrame(sweep, point, 0.0).z;
    float endHeight = InToolFrame(sweep, point, 1.0).z;
    float advance = startHeight - endHeight;
    if (abs(advance) < 1e-6)
        return kOutOfReach;

    float t = clamp(startHeight / advance, 0.0, 1.0);
    for (uint step = 0u; step < kPlaneSearchSteps; ++step)
        t = clamp(t + InToolFrame(sweep, point, t).z / advance, 0.0, 1.0);

    // The side of the prism contains the outline's tangent and the motion of the point relative to the tool.
    mat3 frame = FrameAt(sweep, t);
    vec3 local = InToolFrame(sweep, point, t);
    vec3 drift = InToolFrame(sweep, point, t + 0.5) - InToolFrame(sweep, point, t - 0.5);
    OutlineDistance outline = DistanceToOutline(local.xy - drift.xy * (local.z / drift.z), false);
    vec3 normal = vec3(outline.normal, -dot(outline.normal, drift.xy) / drift.z);
    SweepDistance nearest = SweepDistance(outline.distance / length(normal), frame * normal);

    for (int direction = -1; direction <= 1; direction += 2)
    {
        float outward = float(direction) * sign(advance);
        float beyond = outward * (direction < 0 ? startHeight : endHeight);
        if (IsCarriedOn(element, direction, advance))
        {
            if (beyond > maxError / 64.0)
                return kOutOfReach;
        }
        else
        {
            nearest = Intersect(nearest, SweepDistance(beyond, outward * FrameAt(sweep, direction < 0 ? 0.0 : 1.0)[2]));
        }
    }
    return nearest;
}
