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

/// Each slice has its lines along y, then those along x, padded to whole work groups.
bool SelectLine(uint index)
{
    const uint linesPerSlice = (NoOfCells.x + NoOfCells.y + kGroupSize - 1u) / kGroupSize * kGroupSize;
    const uvec2 sliceAndLine = DivideSmall(index, linesPerSlice);
    const float slice = max(ceil(g_lathe.boxMin.x), 1.0) + float(sliceAndLine.x);
    const bool alongY = sliceAndLine.y < NoOfCells.x;
    const uvec2 across = uvec2(alongY ? sliceAndLine.y : sliceAndLine.y - NoOfCells.x, slice);
    g_line = MakeLine(alongY ? 1u : 0u, across, NoOfCells, BoolPointsSize);
    return slice <= min(g_lathe.boxMax.x, float(NoOfCells.z - 2u)) && sliceAndLine.y < NoOfCells.x + NoOfCells.y;
}

void VisitLine()
{
    CutElement(g_lathe.element, g_lathe.code);
}

void main()
{
    const Work work = FindWork();
    g_lathe = LoadLatheMove(work);
    VisitLines(work);
}
