#version 430
// Turns the grid lines across the spindle axis. In each slice that the tool reaches it removes rings.

#include "Turning.glsl"

LatheMove g_lathe;
GridLine g_line;

void CollectSpans(inout SpanSet spans, float margin)
{
    AddLatheSpans(g_lathe, vec2(float(g_line.origin.z), 0.0), vec2(0.0, 1.0), margin, spans);
}

bool CarveSpan(Span radial, bool remove, uint color)
{
    radial = ProbedPart(radial, remove);
    const float inner = max(max(radial.lo, -radial.hi), 0.0);
    const float outer = max(-radial.lo, radial.hi);
    const vec2 fromAxis = vec2(g_line.origin.xy) - SpindleAxis();
    const float miss = abs(g_line.axis == 0u ? fromAxis.y : fromAxis.x);
    if (IsEmpty(radial) || outer <= miss)
        return false;

    // A line that passes through the ring's hole meets it twice.
    const float middle = Along(vec3(SpindleAxis(), 0.0), g_line.axis);
    const float far = sqrt((outer - miss) * (outer + miss));
    const float near = inner > miss ? sqrt((inner - miss) * (inner + miss)) : -far;
    const bool meetsAbove = Carve(g_line, Span(middle + near, middle + far), remove, color);
    const bool meetsBelow = inner > miss && Carve(g_line, Span(middle - far, middle - near), remove, color);
    return meetsAbove || meetsBelow;
}

void main()
{
    const Work work = FindWork(gl_WorkGroupID.x);
    const Move move = LoadMove(work.element, work.isExtra);
    g_lathe = MakeLatheMove(move);

    // Each slice has its lines along y, then those along x, padded to whole work groups.
    const uint linesPerSlice = (NoOfCells.x + NoOfCells.y + kGroupSize - 1u) / kGroupSize * kGroupSize;
    const uvec2 sliceAndLine = DivideSmall(work.line, linesPerSlice);
    const float slice = max(ceil(g_lathe.boxMin.x), 1.0) + float(sliceAndLine.x);
    if (slice > min(g_lathe.boxMax.x, float(NoOfCells.z - 2u)) || sliceAndLine.y >= NoOfCells.x + NoOfCells.y)
        return;

    const bool alongY = sliceAndLine.y < NoOfCells.x;
    const uvec2 across = uvec2(alongY ? sliceAndLine.y : sliceAndLine.y - NoOfCells.x, slice);
    g_line = MakeLine(alongY ? 1u : 0u, across, NoOfCells, BoolPointsSize);
    CutElement(work.element, move.code);
}
