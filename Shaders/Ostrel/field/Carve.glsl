// Taking a span out of one grid line. The includer declares `uint points[]` and `uint occupancy[]`.

#include "LowerEdge.glsl"
#include "Span.glsl"

// A shorter span is a touch, not a cut.
const float kLeastSpan = 1.0 / 1024.0;

/// Takes the span out of the line, or with `remove` clear only looks. True when it meets material. A span that holds
/// no grid point is finer than the field, and never counts as meeting any.
bool Carve(GridLine line, Span span, bool remove, uint color)
{
    span = Intersection(span, Span(0.0, float(line.pointCount - 1u)));
    if (!(span.hi - span.lo >= kLeastSpan))
        return false;

    const int first = int(ceil(span.lo));
    const int last = int(floor(span.hi));
    const int before = max(first - 1, 0);
    const int after = min(last + 1, int(line.pointCount) - 1);

    uint covered = 0u;
    uint insideBefore = 0u;
    uint insideAfter = 0u;
    int word = before >> 5;
    do
    {
        const uint bits = occupancy[line.firstWord + uint(word)];
        const uint doomed = bits & BitsBetween(word, first, last);
        if (remove && doomed != 0u)
            atomicAnd(occupancy[line.firstWord + uint(word)], ~doomed);
        covered |= doomed;
        insideBefore |= word == before >> 5 ? bits >> (before & 31) : 0u;
        insideAfter |= word == after >> 5 ? bits >> (after & 31) : 0u;
    } while (++word <= after >> 5);

    // The span's ends matter only where material goes on beyond them.
    bool entersMaterial = (insideBefore & 1u) != 0u;
    bool leavesMaterial = (insideAfter & 1u) != 0u && first <= last;
    bool meets = covered != 0u;
    do
    {
        const uint point = line.firstPoint + uint(entersMaterial ? before : last) * line.pointStride;
        const uint edge = entersMaterial ? MaterialUpTo(span.lo - float(before)) : MaterialFrom(span.hi - float(last));
        if (entersMaterial || leavesMaterial)
        {
            const uint value = points[point];
            if (remove)
                LowerEdge(point, value, line.axis, edge, color, covered != 0u);
            else
                meets = meets || (first <= last && edge + 1u < EdgeByte(value, line.axis));
        }
        leavesMaterial = leavesMaterial && entersMaterial;
        entersMaterial = false;
    } while (leavesMaterial);
    return meets;
}
