// The frame of the kernels that mill with a revolved cutter.
// The includer defines CutterExtent, and SweepCutter or, with CUTTER_SWEEPS_CHAIN, SweepChain.

#include "Cutting.glsl"
#include "RevolvedMotion.glsl"

// Walls are cut wider by half a step of the field. Two passes that just touch would otherwise leave a fin without
// thickness where they meet in a plane of the grid. C++ twin: kWallAllowance.
const float kWallAllowance = 1.0 / 256.0;

Extent CutterExtent();

/// Adds where the cutter, eroded by so much, covers the line as it sweeps the chain of g_chain. Only its parts at the
/// heights that the line passes through material matter.
void SweepChain(float erosion, inout SpanSet spans);

uint g_element;
uint g_code;
Motion g_motion;
SweepBox g_box;

GridLine g_line;
Span g_withinBox;
Span g_material;
Chain g_chain;

#ifndef CUTTER_SWEEPS_CHAIN
/// Adds where the swept cutter, eroded by so much, covers the line. Only its parts at these heights matter.
void SweepCutter(Sweep sweep, Span heights, float erosion, inout SpanSet spans);

void SweepChain(float erosion, inout SpanSet spans)
{
    const vec2 piece = PieceOf(g_chain.sweepCount);
    for (float index = piece.x; index < piece.y && !OutOfBudget(); ++index)
    {
        const Sweep sweep = MakeSweep(g_motion, g_chain, index, g_line);
        SweepCutter(sweep, HeightsPassed(sweep, g_material), erosion, spans);
    }
}
#endif

void CollectSpans(inout SpanSet spans, float margin)
{
    SweepChain(margin - kWallAllowance, spans);
}

bool CarveSpan(Span span, bool remove, uint color)
{
    return Carve(g_line, span, remove, color);
}

bool SelectLine(uint index)
{
    return FindLine(g_box, index, g_line, g_withinBox) && HasMaterial(g_line, g_withinBox);
}

void VisitLine()
{
    g_material = MaterialWithin(g_line, g_withinBox);
    g_chain = PlanChain(g_motion, CutterExtent(), g_line, g_withinBox);
    CutElement(g_element, g_code);
}

void main()
{
    const Work work = FindWork();
    const Move move = LoadMove(work.element, work.isExtra);
    g_element = work.element;
    g_code = move.code;
    g_motion = MakeMotion(move);
    g_box = BoxOfMotion(g_motion, Extent(CutterExtent().heights, CutterExtent().radius + kWallAllowance));
    VisitLines(work);
}
