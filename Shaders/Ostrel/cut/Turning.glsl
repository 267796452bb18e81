// A turning move in the lathe plane, whose points are (axial, radial). The stock spins about the line along z through
// the middle of its box, so the move removes every point whose distance from that line, of either sign, it sweeps.

#include "OutlineSpans.glsl"

uniform vec3 StockMin; // In grid coordinates.
uniform vec3 StockMax;
uniform uint MirrorImage; // 1: the outline is one side of a revolved cutter's section, whose other side mirrors it.

vec2 SpindleAxis()
{
    return 0.5 * (StockMin.xy + StockMax.xy);
}

struct LatheMove
{
    uint element;
    uint code;
    vec2 start;
    vec2 step;
    mat2 frame; // From the profile plane.
    vec2 boxMin;
    vec2 boxMax;
};

/// C++ twin of the box: EstimateTurningSweepCells.
LatheMove LoadLatheMove(Work work)
{
    const Move move = LoadMove(work.element, work.isExtra);
    LatheMove lathe;
    lathe.element = work.element;
    lathe.code = move.code;
    lathe.start = vec2(move.start.z, move.start.x - SpindleAxis().x);
    lathe.step = move.end.zx - move.start.zx;
    lathe.frame = TurningFrame(move.endOrientation);
    lathe.boxMin = vec2(3.0e38);
    lathe.boxMax = vec2(-3.0e38);
    for (int corner = 0; corner < 4; ++corner)
    {
        const vec2 point = lathe.start + lathe.frame * OutlineCorner(corner);
        lathe.boxMin = min(lathe.boxMin, point + min(lathe.step, 0.0));
        lathe.boxMax = max(lathe.boxMax, point + max(lathe.step, 0.0));
    }
    return lathe;
}

/// Adds where the swept outline, and its mirror image if it has one, covers a line of the lathe plane.
void AddLatheSpans(LatheMove lathe, vec2 origin, vec2 direction, float margin, inout SpanSet spans)
{
    const mat2 kAcrossAxis = mat2(-1.0, 0.0, 0.0, 1.0);
    mat2 intoProfile = transpose(lathe.frame);
    float shift = margin;
    uint side = 0u;
    do
    {
        const LineView view = ViewAlong(intoProfile * (origin - lathe.start), intoProfile * direction, shift);
        AddOutlineSpans(view, intoProfile * lathe.step, kWholeLine, spans);

        // Seen in the mirror, the line runs the other way about the outline; its probe keeps to the same side.
        intoProfile = kAcrossAxis * intoProfile;
        shift = -shift;
    } while (++side <= MirrorImage);
}
