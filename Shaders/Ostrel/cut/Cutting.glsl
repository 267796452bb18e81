// What a cutter does to one grid line, by the type of its element. The includer defines CollectSpans and CarveSpan,
// and PROBE_COUNT if a probe takes more than one look.
//
// A move that should not cut is first probed with a slightly smaller tool. Only when that meets material is the move
// reported or highlighted: a retract along the wall that the tool has just made is no collision.

#include "ToolPass.glsl"

#include "Carve.glsl"
#include "SpanSet.glsl"

#ifndef PROBE_COUNT
#define PROBE_COUNT 1
#endif

layout(std430, binding = 4) buffer CutBits { uint cutBits[]; };

uniform uint ToolColorIndex;
uniform uint ApplyRapidMoves;
uniform uint ReportRapidMoves;
uniform uint StoppedSpindleMode;
uniform uint ReportSpindleStoppedMoves;

const uint kStoppedSpindleIgnored = 0u;
const uint kStoppedSpindleHighlighted = 2u;

const float kProbeMargin = 1.0 / 16.0; // In cells; well above the errors of two cuts of one surface.
const float kSeamGap = 1.0 / 256.0;

/// Adds where the swept tool covers the line. A probe has a margin, which is negative for every second look.
void CollectSpans(inout SpanSet spans, float margin);

/// Carve, for each line that the span stands for.
bool CarveSpan(Span span, bool remove, uint color);

void MarkElement(uint element)
{
    const uint bit = 0x80000000u >> (element & 31u);
    if ((cutBits[element >> 5] & bit) == 0u)
        atomicOr(cutBits[element >> 5], bit);
}

/// True when the tool meets material.
bool VisitSpans(float margin, uint color)
{
    const Span share = LineShareOf();
    bool meets = false;
    float doneBelow = share.lo;
    do
    {
        // The pieces of a probe are each smaller by the margin, which parts them.
        SpanSet spans = MakeSpanSet(kSeamGap + 3.0 * abs(margin), doneBelow);
        CollectSpans(spans, margin);
        // A walk that the budget or the driver stopped may hold a piece that stands for more than the tool: the side
        // of a hooked tooth whose hook it never reached sweeps as the slab to the axis, across the hollow under the
        // hook. Carving removes for good, so nothing of the round is carved; the host cuts the work again, split finer.
        if (LoopsCutShort())
            break;
        doneBelow = spans.droppedFrom;
        do
        {
            const Span span = Intersection(TakeSpan(spans), share);
            meets = CarveSpan(span, margin == 0.0, color) || meets;
        } while (HasSpans(spans));
    } while (doneBelow < share.hi && Spend(1u));
    return meets;
}

void CutElement(uint element, uint code)
{
    const uint type = ElementType(code);
    const bool rapid = type == kElementRapid;
    const bool stopped = type == kElementSpindleStopped;
    const bool removes = type == kElementFeed || (rapid && ApplyRapidMoves != 0u) ||
                         (stopped && StoppedSpindleMode != kStoppedSpindleIgnored);
    const bool highlights = removes && (rapid || (stopped && StoppedSpindleMode == kStoppedSpindleHighlighted));
    const bool reports = (rapid && ReportRapidMoves != 0u) || (stopped && ReportSpindleStoppedMoves != 0u);

    // The looks of the probe count up to 0, which is the cut.
    int look = reports || highlights ? -PROBE_COUNT : 0;
    const int endLook = removes ? 1 : 0;
    if (look == endLook)
        return;

    bool collides = true;
    do
    {
        const float margin = look == 0 ? 0.0 : look == -1 ? kProbeMargin : -kProbeMargin;
        const bool meets = VisitSpans(margin, !highlights ? ToolColorIndex : collides ? kHighlightColor : kKeepColor);
        collides = collides && (meets || look == 0);
    } while (++look < endLook && !OutOfBudget());

    if (reports && collides)
        MarkElement(element);
}
