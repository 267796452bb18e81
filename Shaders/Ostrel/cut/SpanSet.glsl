// Joins the spans that the pieces of a tool leave on one line. They must be joined before they are carved, or the
// seam between two of them would be taken for a surface.
//
// The set keeps the four lowest separate spans. If there are more, the pieces are gone through again for the rest.

#include "Span.glsl"

struct SpanSet
{
    vec4 lo;
    vec4 hi;
    float joinGap;
    float doneBelow;    // Spans that end below this were taken in an earlier round.
    float droppedFrom;  // Where the lowest span begins that found no room; kFar if all did.
};

SpanSet MakeSpanSet(float joinGap, float doneBelow)
{
    return SpanSet(vec4(kFar), vec4(-kFar), joinGap, doneBelow, kFar);
}

void AddSpan(inout SpanSet set, Span span)
{
    if (IsEmpty(span) || span.hi < set.doneBelow)
        return;

    const Span reach = Grown(span, set.joinGap);
    for (int i = 0; i < 4; ++i)
    {
        if (set.lo[i] <= reach.hi && set.hi[i] >= reach.lo)
        {
            span = Span(min(span.lo, set.lo[i]), max(span.hi, set.hi[i]));
            set.lo[i] = kFar;
            set.hi[i] = -kFar;
        }
    }

    // Carry the higher span on through the slots; a free slot, or else the highest span, falls out at the end.
    for (int i = 0; i < 4; ++i)
    {
        const Span kept = Span(set.lo[i], set.hi[i]);
        if (span.lo < kept.lo)
        {
            set.lo[i] = span.lo;
            set.hi[i] = span.hi;
            span = kept;
        }
    }
    set.droppedFrom = min(set.droppedFrom, span.lo);
}

bool HasSpans(SpanSet set)
{
    return any(lessThan(set.lo, vec4(kFar)));
}

/// May be empty although the set is not.
Span TakeSpan(inout SpanSet set)
{
    const Span span = Span(set.lo.x, set.hi.x);
    set.lo = vec4(set.lo.yzw, kFar);
    set.hi = vec4(set.hi.yzw, -kFar);
    return span;
}
