// The frame of the kernels that mill with a revolved cutter: one invocation, one grid line of one move.
// The includer defines CutterExtent and SweepCutter, and MOST_SWEEPS if a sweep takes it very many loop iterations.

#include "Cutting.glsl"
#include "RevolvedMotion.glsl"

#ifndef MOST_SWEEPS
#define MOST_SWEEPS kMostSweeps
#endif

Extent CutterExtent();

/// Adds where the swept cutter, eroded by so much, covers the line. Only its parts at these heights matter.
void SweepCutter(Sweep sweep, Span heights, float erosion, inout SpanSet spans);

Motion g_motion;
Chain g_chain;
GridLine g_line;
Span g_material;

void CollectSpans(inout SpanSet spans, float margin)
{
    float index = 0.0;
    do
    {
        const Sweep sweep = MakeSweep(g_motion, g_chain, index, g_line);
        SweepCutter(sweep, HeightsPassed(sweep, g_material), margin, spans);
    } while (++index < g_chain.sweepCount);
}

bool CarveSpan(Span span, bool remove, uint color)
{
    return Carve(g_line, span, remove, color);
}

void main()
{
    const Work work = FindWork(gl_WorkGroupID.x);
    const Move move = LoadMove(work.element, work.isExtra);
    g_motion = MakeMotion(move);

    Span withinBox;
    if (!FindSweptLine(g_motion, CutterExtent(), work.line, g_line, withinBox))
        return;
    g_material = MaterialWithin(g_line, withinBox);
    if (IsEmpty(g_material))
        return;

    g_chain = PlanChain(g_motion, CutterExtent(), g_line, withinBox, MOST_SWEEPS);
    CutElement(work.element, move.code);
}
