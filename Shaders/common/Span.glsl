// Closed intervals of a line's parameter.

struct Span
{
    float lo;
    float hi;
};

const float kFar = 1.0e6; // Beyond any grid.
const Span kNoSpan = Span(kFar, -kFar);
const Span kWholeLine = Span(-kFar, kFar);

bool IsEmpty(Span span)
{
    return !(span.lo <= span.hi);
}

Span SpanBetween(float a, float b)
{
    return Span(min(a, b), max(a, b));
}

Span Intersection(Span a, Span b)
{
    return Span(max(a.lo, b.lo), min(a.hi, b.hi));
}

/// The least span that holds both. `a` must be kNoSpan when it is empty.
Span Hull(Span a, Span b)
{
    return IsEmpty(b) ? a : Span(min(a.lo, b.lo), max(a.hi, b.hi));
}

Span Grown(Span span, float margin)
{
    return Span(span.lo - margin, span.hi + margin);
}

/// Where `value + t * slope` lies within the bounds.
Span SpanWithin(float value, float slope, Span bounds)
{
    if (abs(slope) < 1.0e-20)
        return value >= bounds.lo && value <= bounds.hi ? kWholeLine : kNoSpan;
    const float rate = 1.0 / slope;
    return SpanBetween((bounds.lo - value) * rate, (bounds.hi - value) * rate);
}
