// A line against a moving ring: the points between two walls of a solid of revolution, over one span of heights.

#include "SlabSweep.glsl"
#include "SpanSet.glsl"

/// Adds where the line meets the swept ring that is `outer` but for `hole`, which lies within it over the ring's
/// heights.
///
/// A point of the line meets the ring unless it stays in the hole for as long as it is within the ring's heights
/// during the move. The hole is convex, so it stays in it when it is in it at both ends of that time, which lie on an
/// end of the move or on a face. A point that the outer slab sweeps and that is outside the hole at one of those ends
/// is in the ring there, or else outside the outer wall, and then it crosses that wall, which is outside the hole, to
/// meet the outer slab. So the ring's sweep is the outer slab's where a point is outside the hole at an end or a face.
void SweepRing(Sweep sweep, Slab outer, Slab hole, inout SpanSet spans)
{
    const Span swept = SweptSpan(sweep, outer);
    // A ring is swept inside the walk of a profile, once for each chord of a hook, so its sides draw on the budget
    // too. Each side adds only what the ring sweeps, so one that runs out leaves a part of the sweep, which the split
    // work cuts whole again.
    for (int side = 0; side < 4 && Spend(1u); ++side)
    {
        const Trace trace = side < 2 ? EndTrace(sweep, side == 0 ? 0.0 : sweep.travel, outer.heights)
                                     : FaceTrace(sweep, side == 2 ? outer.heights.lo : outer.heights.hi);
        const Span inHole = IsEmpty(hole.heights) ? kNoSpan : InsideWall(trace, hole);
        const Span before = IsEmpty(inHole) ? trace.range : Span(trace.range.lo, inHole.lo);
        if (IsEmpty(inHole) || inHole.lo > trace.range.lo)
            AddSpan(spans, Intersection(swept, Shadow(trace, before)));
        if (!IsEmpty(inHole) && inHole.hi < trace.range.hi)
            AddSpan(spans, Intersection(swept, Shadow(trace, Span(inHole.hi, trace.range.hi))));
    }
}
