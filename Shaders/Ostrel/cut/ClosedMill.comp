#version 430
// Mills with a ring: a revolved profile that is a loop, as of a core drill or the inserts of a face mill.
//
// The loop is sliced into levels at its corners. In each, a descending and a rising edge bound a ring. GPUTool has
// split the arcs so that each only rises or only falls.
//
// Finding the levels and their rings reads the whole profile for each, and a software renderer ends an invocation
// after 65,535 loop iterations in all. So each ring is found once and then swept along the whole chain of a turning
// axis, which costs the same few iterations per sweep whatever the profile.

#define CUTTER_SWEEPS_CHAIN
#include "ProfileMill.glsl"
#include "RingSweep.glsl"

const float kLeastLevel = 1.0 / 256.0;

/// +1 when the arc lies outside its centre.
float ArcSide(Edge edge)
{
    return edge.from.x + edge.to.x > 2.0 * edge.centre.x ? 1.0 : -1.0;
}

float RadiusAt(Edge edge, float height)
{
    const float along = clamp((height - edge.from.y) / (edge.to.y - edge.from.y), 0.0, 1.0);
    const vec2 spoke = edge.to - edge.centre;
    const float rise = mix(edge.from.y, edge.to.y, along) - edge.centre.y;
    return edge.isArc ? edge.centre.x + ArcSide(edge) * sqrt(max(dot(spoke, spoke) - rise * rise, 0.0))
                      : mix(edge.from.x, edge.to.x, along);
}

bool SpansHeight(Edge edge, float height)
{
    return (edge.from.y <= height) != (edge.to.y <= height);
}

/// Up to where no edge begins or ends, and every arc may be taken for its chord.
float LevelTop(float bottom)
{
    float top = ToolLength * ToolScale;
    vec2 from = ProfileStart() * ToolScale;
    for (uint i = 0u; i < profile.pointCount && Spend(1u); ++i)
    {
        const Edge edge = ReadEdge(i, from);
        from = edge.to;
        if (edge.to.y > bottom)
            top = min(top, edge.to.y);
        if (edge.isArc && SpansHeight(edge, bottom))
        {
            const vec2 spoke = vec2(RadiusAt(edge, bottom), bottom) - edge.centre;
            const vec2 next = Turned(spoke, SmallTurn(ArcSide(edge) * ChordAngle(length(spoke))));
            if (next.x * ArcSide(edge) > 0.0)
                top = min(top, edge.centre.y + next.y);
        }
    }
    return max(top, bottom + kLeastLevel);
}

/// The innermost ring at that height beyond the radius `beyond`, which then moves out to it.
bool NextRing(float height, inout float beyond, out Edge inner, out Edge outer)
{
    vec2 radii = vec2(kFar);
    vec2 from = ProfileStart() * ToolScale;
    inner = outer = Edge(from, from + 1.0, from, false);
    for (uint i = 0u; i < profile.pointCount && Spend(1u); ++i)
    {
        const Edge edge = ReadEdge(i, from);
        from = edge.to;
        const float radius = SpansHeight(edge, height) ? RadiusAt(edge, height) : -kFar;
        if (radius > beyond && edge.to.y < edge.from.y && radius < radii.x)
        {
            radii.x = radius;
            inner = edge;
        }
        if (radius > beyond && edge.to.y > edge.from.y && radius < radii.y)
        {
            radii.y = radius;
            outer = edge;
        }
    }
    beyond = radii.y;
    return max(radii.x, radii.y) < kFar;
}

Slab WallSlab(Edge edge, Span level, float erosion)
{
    return ConeSlab(vec2(RadiusAt(edge, level.lo), level.lo), vec2(RadiusAt(edge, level.hi), level.hi), erosion);
}

/// In whole cells, the heights at which the sweep's line passes through material.
Span WantedHeights(Sweep sweep)
{
    const Span heights = HeightsPassed(sweep, g_material);
    return Intersection(CutterExtent().heights, Span(floor(heights.lo), floor(heights.hi) + 1.0));
}

void SweepChain(float erosion, inout SpanSet spans)
{
    // Whole cells give most lines the same levels.
    Span wanted = kNoSpan;
    float index = 0.0;
    do
        wanted = Hull(wanted, WantedHeights(MakeSweep(g_motion, g_chain, index, g_line)));
    while (++index < g_chain.sweepCount && Spend(1u));

    for (float bottom = wanted.lo; bottom < wanted.hi && !OutOfBudget();)
    {
        const Span level = Span(bottom, LevelTop(bottom));
        float beyond = -kFar;
        Edge inner;
        Edge outer;
        while (!OutOfBudget() && NextRing(0.5 * (level.lo + level.hi), beyond, inner, outer))
        {
            const Slab outerWall = WallSlab(outer, level, erosion);
            const Slab hole = WallSlab(inner, level, -erosion);
            const vec2 piece = PieceOf(g_chain.sweepCount);
            for (index = piece.x; index < piece.y && Spend(1u); ++index)
            {
                const Sweep sweep = MakeSweep(g_motion, g_chain, index, g_line);
                const Span heights = WantedHeights(sweep);
                if (level.hi > heights.lo && level.lo < heights.hi)
                    SweepRing(sweep, outerWall, hole, spans);
            }
        }
        bottom = level.hi;
    }
}
