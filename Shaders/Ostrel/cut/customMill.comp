#version 430
// Mills with any open revolved profile: T-slot, dovetail, lollipop, thread and form cutters. A line may meet the
// sweep several times.
//
// A line along the axis of a toothed cutter meets a span for each tooth, and the span set holds four at a time, so the
// line is gone through once for every four teeth. A software renderer ends an invocation after 65,535 loop iterations
// in all, which walking the whole chain and the whole profile in each round would pass. So, for a profile whose
// heights only rise, each round takes a window of the line that a few teeth fill: it finds the window's first entry
// by halving and leaves the profile above the window's heights. And where even that is too much, the line is shared
// between several dispatches, each of which takes a part of it.
// Carving is idempotent and its order does not matter, and every span that is carved is a union of whole spans of
// slabs, so the pieces that rounds and parts leave remove what one walk of the line would have removed; only a gap
// finer than the seam gap that a window's edge parts is not closed.

#define CUTTER_SWEEPS_CHAIN
#include "ProfileMill.glsl"
#include "ProfileSlabs.glsl"

// The heights of the tool, in cells, that a window of the line passes; 0 when the whole line is one window, as for a
// profile whose heights do not only rise or that leaves few spans on a line. C++ twin: LineWorkOf.
uniform float SpanWindow;
uniform uint LinePart;  // Of LineParts, into which the line within its material is cut.
uniform uint LineParts;
uniform uint RunFirstElement; // The moves that end at or before it may be another tool's.

// A window of a line that is all but square to the axis passes few heights anyway.
const float kLeastSlope = 1.0 / 1024.0;

// The steps of a turning move before an element's own that it sweeps too. C++ twin: kStepsJoined.
const uint kStepsJoined = 2u;

void SweepCutter(Sweep sweep, Span heights, float erosion, inout SpanSet spans)
{
    SlabWalk walk = BeginSlabs(profile.sideCount, heights);
    do
        AddSpan(spans, SweptSpan(sweep, MakeSlab(NextSlab(walk), erosion)));
    while (HasSlabs(walk));
}

/// The walk of a rising profile from the first entry that reaches the heights, found by halving.
SlabWalk BeginRisingSlabs(Span heights)
{
    uint first = 0u;
    uint end = profile.sideCount - 1u;
    while (first < end)
    {
        const uint middle = (first + end) / 2u;
        if (ProfileEntry(middle).y * ToolScale < heights.lo)
            first = middle + 1u;
        else
            end = middle;
    }
    SlabWalk walk = BeginSlabs(profile.sideCount, heights);
    const vec2 from = first == 0u ? walk.chords.at : ProfileEntry(first - 1u).xy * ToolScale;
    walk.nextEntry = first;
    walk.chords.at = from;
    return walk;
}

void SweepRisingCutter(Sweep sweep, Span heights, float erosion, inout SpanSet spans)
{
    SlabWalk walk = BeginRisingSlabs(heights);
    do
    {
        AddSpan(spans, SweptSpan(sweep, MakeSlab(NextSlab(walk), erosion)));
        EndAboveHeights(walk);
    } while (HasSlabs(walk));
}

/// Adds the spans that the chain leaves in the window of the line.
void SweepWindow(Motion motion, Chain chain, Span window, float erosion, inout SpanSet spans)
{
    const vec2 piece = PieceOf(chain.sweepCount);
    for (float index = piece.x; index < piece.y && !OutOfBudget(); ++index)
    {
        // A cell more of heights takes in what the erosion of a probe adds to a slab.
        const Sweep sweep = MakeSweep(motion, chain, index, g_line);
        SweepRisingCutter(sweep, Grown(HeightsPassed(sweep, window), 1.0), erosion, spans);
    }
}

/// The part of the line's material that this dispatch takes.
Span PartOfLine()
{
    const float length = (g_material.hi - g_material.lo) / float(LineParts);
    const float lo = g_material.lo + float(LinePart) * length;
    return Span(lo, LinePart + 1u == LineParts ? g_material.hi : lo + length);
}

void SweepChain(float erosion, inout SpanSet spans)
{
    if (SpanWindow == 0.0)
    {
        const vec2 piece = PieceOf(g_chain.sweepCount);
        for (float index = piece.x; index < piece.y && !OutOfBudget(); ++index)
        {
            const Sweep sweep = MakeSweep(g_motion, g_chain, index, g_line);
            SweepCutter(sweep, HeightsPassed(sweep, g_material), erosion, spans);
        }
        return;
    }

    // The round takes the window that begins where the last one ended, or where the span set ran out of room. Every
    // slab that holds a point of the window passes its heights, and so each is seen in the round of some window.
    const Span part = PartOfLine();
    const vec3 axis = normalize(g_motion.startAxis + g_motion.endAxis);
    const float start = max(part.lo, spans.doneBelow);
    const float length = SpanWindow / max(abs(Along(axis, g_line.axis)), kLeastSlope);
    const Span window = Span(start, min(start + length, part.hi));
    spans.droppedFrom = window.hi < part.hi ? window.hi : kFar;

    SweepWindow(g_motion, g_chain, window, erosion, spans);

    // A turning move comes in steps of a degree and a half. Where a tooth's track runs through several, each leaves a
    // piece of it, and a piece that falls within a cell beyond the crossing that another left would be lost, for an
    // edge of the grid holds one crossing. So a step of a feed sweeps the steps of its run before it too, and their
    // spans join.
    if (ElementType(g_code) == kElementFeed && g_motion.startAxis != g_motion.endAxis)
    {
        uint back = 1u;
        while (back <= kStepsJoined && g_element > RunFirstElement + back)
        {
            const Move move = InGrid(WholeMove(g_element - back));
            const Motion motion = MakeMotion(move);
            if (ElementType(move.code) != kElementFeed || motion.startAxis == motion.endAxis)
                break;
            SweepWindow(motion, PlanChain(motion, CutterExtent(), g_line, g_withinBox), window, erosion, spans);
            ++back;
        }
    }

    // What begins beyond the part is another dispatch's.
    if (spans.droppedFrom >= part.hi)
        spans.droppedFrom = kFar;
}
