// A line against a moving slice of a solid of revolution.
//
// In the tool's frame, with its axis along z, the point t of the line lies at origin + t * direction - s * heading
// when the tool has travelled s. The pairs (t, s) at which that is inside a convex slab form a convex region: a conic
// (the wall), cut by two strips (the faces, and the ends of the move). The line meets the swept slab in the region's
// shadow on t. Its extremes lie on one of five straight lines of the (t, s) plane: the two ends of the move, the two
// faces, and the polar line on which the conic turns back. Each is one quadratic equation.
//
// Every point found is in the region. So a degenerate line, of which three-axis work is full, can add nothing false.

#include "Span.glsl"

/// The points between two heights whose squared distance from the axis is at most the polynomial `wall` of their
/// height above `base`. That covers cylinders, cones and spheres.
struct Slab
{
    Span heights;
    float base;
    vec3 wall;
};

const Slab kNoSlab = Slab(kNoSpan, 0.0, vec3(0.0));

/// A slab's faces move in by the erosion, but by no more than leaves half of it.
Span ErodedHeights(Span heights, float erosion)
{
    return Grown(heights, -clamp(erosion, 0.0, 0.25 * (heights.hi - heights.lo)));
}

/// A chord of a profile that rises or falls by less, in cells, is taken as level.
const float kLeastRise = 1.0 / 256.0;

/// The slab under a chord of a profile, given by (radius, height) ends, with its wall moved in by `erosion`. A
/// negative one adds to the radius only, or a shallow cone would reach far beyond its rim.
Slab ConeSlab(vec2 a, vec2 b, float erosion)
{
    // The wall of a chord that is all but level is lost in rounding; its core keeps its neighbours joined.
    const bool level = abs(b.y - a.y) < kLeastRise;
    const float slope = level ? 0.0 : (b.x - a.x) / (b.y - a.y);
    const float radius = (level ? min(a.x, b.x) : a.x) - erosion * (erosion > 0.0 ? length(vec2(1.0, slope)) : 1.0);

    const Span belowApex = SpanWithin(radius, slope, Span(0.0, kFar));
    const Span heights = ErodedHeights(SpanBetween(a.y, b.y), erosion);
    return Slab(Intersection(heights, Span(a.y + belowApex.lo, a.y + belowApex.hi)), a.y,
                vec3(radius * radius, 2.0 * radius * slope, slope * slope));
}

Slab CylinderSlab(Span heights, float radius, float erosion)
{
    const float eroded = max(radius - erosion, 0.0);
    return Slab(ErodedHeights(heights, erosion), 0.0, vec3(eroded * eroded, 0.0, 0.0));
}

Slab SphereSlab(Span heights, float centre, float radius, float erosion)
{
    const float eroded = max(radius - erosion, 0.0);
    return Slab(ErodedHeights(heights, erosion), centre, vec3(eroded * eroded, 0.0, -1.0));
}

/// A line and a move in the tool's frame. Both directions are unit vectors.
struct Sweep
{
    vec3 origin;
    vec3 direction;
    vec3 heading;
    float travel;
};

/// The heights on the tool that a span of the line passes during the move.
Span HeightsPassed(Sweep sweep, Span span)
{
    const Span line = SpanBetween(span.lo * sweep.direction.z, span.hi * sweep.direction.z);
    const Span move = SpanBetween(0.0, sweep.travel * sweep.heading.z);
    return Span(sweep.origin.z + line.lo - move.hi, sweep.origin.z + line.hi - move.lo);
}

/// The pairs (t, s) = base + u * along for u in `range`, which lie at point + u * velocity in the tool's frame.
struct Trace
{
    vec2 base;
    vec2 along;
    vec3 point;
    vec3 velocity;
    Span range;
};

Trace WithinHeights(Trace trace, Span heights)
{
    trace.range = Intersection(trace.range, SpanWithin(trace.point.z, trace.velocity.z, heights));
    return trace;
}

/// The line at one end of the move.
Trace EndTrace(Sweep sweep, float travelled, Span heights)
{
    const vec3 point = sweep.origin - travelled * sweep.heading;
    return WithinHeights(Trace(vec2(0.0, travelled), vec2(1.0, 0.0), point, sweep.direction, kWholeLine), heights);
}

/// The pairs with dot(normal, (t, s)) = offset, during the move.
Trace MakeTrace(Sweep sweep, vec2 normal, float offset)
{
    const float kLeastNormal2 = 1.0e-24;
    const float normal2 = dot(normal, normal);
    const float scale = inversesqrt(max(normal2, kLeastNormal2));

    Trace trace;
    trace.along = vec2(-normal.y, normal.x) * scale;
    trace.base = vec2(trace.along.y, -trace.along.x) * (offset * scale);
    trace.point = sweep.origin + trace.base.x * sweep.direction - trace.base.y * sweep.heading;
    trace.velocity = trace.along.x * sweep.direction - trace.along.y * sweep.heading;

    const bool near = normal2 > kLeastNormal2 && abs(offset * scale) < 0.1 * kFar;
    const Span duringMove = SpanWithin(trace.base.y, trace.along.y, Span(0.0, sweep.travel));
    trace.range = near ? Intersection(duringMove, kWholeLine) : kNoSpan;
    return trace;
}

Trace FaceTrace(Sweep sweep, float height)
{
    return MakeTrace(sweep, vec2(sweep.direction.z, -sweep.heading.z), height - sweep.origin.z);
}

/// Half the gradient, at a point, of the function that is negative inside the wall.
vec3 WallGradient(Slab slab, vec3 point)
{
    return vec3(point.xy, -slab.wall.z * (point.z - slab.base) - 0.5 * slab.wall.y);
}

/// Where the move is tangent to the wall's level sets.
Trace PolarTrace(Sweep sweep, Slab slab)
{
    const vec3 conjugate = vec3(sweep.heading.xy, -slab.wall.z * sweep.heading.z);
    const vec2 normal = vec2(dot(sweep.direction, conjugate), -dot(sweep.heading, conjugate));
    return WithinHeights(MakeTrace(sweep, normal, -dot(WallGradient(slab, sweep.origin), sweep.heading)), slab.heights);
}

/// The part of the trace's range that is inside the wall.
Span InsideWall(Trace trace, Slab slab)
{
    // Solving about the point nearest to the axis keeps long moves of small tools exact.
    const float speed2 = dot(trace.velocity.xy, trace.velocity.xy);
    const float nearest = -dot(trace.point.xy, trace.velocity.xy) / max(speed2, 1.0e-12);
    const float centre = min(max(nearest, trace.range.lo), trace.range.hi);
    const vec3 point = trace.point + centre * trace.velocity;
    const float height = point.z - slab.base;

    const float curvature = speed2 - slab.wall.z * trace.velocity.z * trace.velocity.z;
    const bool steep = curvature < -1.0e-12; // Steeper than a cone: it enters one nappe and leaves the other.
    const float a = steep ? curvature : max(curvature, 1.0e-20);
    const float b = dot(WallGradient(slab, point), trace.velocity);
    const float c = dot(point.xy, point.xy) - slab.wall.x - height * (slab.wall.y + height * slab.wall.z);
    const float discriminant = b * b - a * c;

    const float root = sqrt(max(discriminant, 1.0e-30));
    const float q = b < 0.0 ? root - b : -root - b;
    Span inside = b < 0.0 ? Span(c / q, q / a) : Span(q / a, c / q);
    if (steep)
    {
        const float middle = 0.5 * (slab.heights.lo + slab.heights.hi) - slab.base;
        const bool widens = (slab.wall.y + 2.0 * slab.wall.z * middle) * trace.velocity.z > 0.0;
        inside = widens ? Span(inside.lo, 2.0 * kFar) : Span(-2.0 * kFar, inside.hi);
    }
    return steep || discriminant > 0.0 ? Intersection(trace.range, Span(centre + inside.lo, centre + inside.hi))
                                       : kNoSpan;
}

/// The shadow on the line of a part of a trace.
Span Shadow(Trace trace, Span part)
{
    return IsEmpty(part) ? kNoSpan
                         : SpanBetween(trace.base.x + part.lo * trace.along.x, trace.base.x + part.hi * trace.along.x);
}

Span ShadowInside(Trace trace, Slab slab)
{
    return Shadow(trace, InsideWall(trace, slab));
}

/// The swept slab but for what only its faces sweep.
Span SweptWall(Sweep sweep, Slab slab)
{
    Span span = ShadowInside(EndTrace(sweep, 0.0, slab.heights), slab);
    span = Hull(span, ShadowInside(EndTrace(sweep, sweep.travel, slab.heights), slab));
    return Hull(span, ShadowInside(PolarTrace(sweep, slab), slab));
}

/// Where the line is inside the swept slab.
Span SweptSpan(Sweep sweep, Slab slab)
{
    Span span = SweptWall(sweep, slab);
    span = Hull(span, ShadowInside(FaceTrace(sweep, slab.heights.lo), slab));
    span = Hull(span, ShadowInside(FaceTrace(sweep, slab.heights.hi), slab));
    return IsEmpty(slab.heights) ? kNoSpan : span;
}
