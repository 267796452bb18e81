// A point's distance from the sweep of a revolved tool is the least, over the move, of its distance from the tool.

#include "ProjectWorkUnit.glsl"

const uint kMaxDescentSteps = 32u;

// The tool at one moment of the move, as the point sees it.
struct Moment
{
    float t;
    float distance;
    float slope; // Of the distance over t.
    vec3 normal;
};

Moment MomentAt(Sweep sweep, vec3 point, float t)
{
    vec3 blend = sweep.startAxis + t * sweep.axisChange;
    float shrink = inversesqrt(dot(blend, blend));
    vec3 axis = shrink * blend;
    vec3 offset = point - TipAt(sweep, t);
    float height = dot(offset, axis);
    vec3 radial = offset - height * axis;
    vec3 outward = NormalizeOrZero(radial);
    float radius = dot(radial, outward);

    OutlineDistance outline = DistanceToLongOutline(vec2(radius, height), true);
    vec3 normal = outline.normal.x * outward + outline.normal.y * axis;
    float tilting = shrink * dot(outward, sweep.axisChange) * Cross(vec2(radius, height), outline.normal);
    return Moment(t, outline.distance, tilting - dot(normal, VelocityAt(sweep, t)), normal);
}

// The least distance between a moment at which it falls and a later one at which it rises.
//
// The tangents at the two cross below the minimum, and close in on it as the bracket shrinks. Where a sharp rim of the
// tool sweeps the surface, the minimum is a kink and neither side has its normal; but the blend of the two that has no
// slope is the normal there, as it is in the smooth case. That blend is returned unnormalised.
Moment Descend(Sweep sweep, vec3 point, Moment falling, Moment rising, float ceiling)
{
    float tolerance = maxError / 8192.0;
    for (uint step = 0u;; ++step)
    {
        float width = rising.t - falling.t;
        float level = falling.slope / (falling.slope - rising.slope);
        float crossing = (rising.distance - rising.slope * width - falling.distance) / (falling.slope - rising.slope);
        float lowest = falling.distance + falling.slope * crossing;
        float uncertainty = mix(abs(falling.distance - lowest), abs(rising.distance - lowest), level);

        if (uncertainty < tolerance || (kConvexTool && lowest > max(ceiling, 0.0)))
            return Moment(falling.t + crossing, lowest, 0.0, mix(falling.normal, rising.normal, level));
        Moment best = falling.distance < rising.distance ? falling : rising;
        if (best.distance < -maxError || step == kMaxDescentSteps)
            return best;

        // Levelling the slope lands on a smooth minimum, crossing the tangents on a kink.
        float place = (step & 1u) == 0u ? level : crossing / width;
        Moment next = MomentAt(sweep, point, falling.t + width * clamp(place, 0.02, 0.98));
        if (next.slope < 0.0)
            falling = next;
        else
            rising = next;
    }
}

// How far t may advance from a moment without passing over a minimum.
float SafeStep(Sweep sweep, vec3 point, Moment moment);

SweepDistance DistanceToSweep(Sweep sweep, uint element, vec3 point, float ceiling)
{
    Moment previous = MomentAt(sweep, point, 0.0);
    Moment best = previous;
    while (previous.t < 1.0 && best.distance >= -maxError)
    {
        Moment next = MomentAt(sweep, point, min(previous.t + SafeStep(sweep, point, previous), 1.0));
        Moment lowest = next;
        if (previous.slope < 0.0 && next.slope >= 0.0)
            lowest = Descend(sweep, point, previous, next, ceiling);
        if (lowest.distance < best.distance)
            best = lowest;
        previous = next;
    }
    return SweepDistance(best.distance / clamp(length(best.normal), 0.05, 1.0), best.normal);
}
