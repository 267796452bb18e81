#version 430
// Turns the grid lines along the spindle axis. Every element takes the same number of units, which count from
// FirstElement: enough for all lines, or with SymmetryOpt for one quadrant of a grid that is centred on the axis.

#include "Turning.glsl"

uniform uint SymmetryOpt;

LatheMove g_lathe;
uvec2 g_column;
float g_radius;

bool Reaches(float radial)
{
    return radial >= g_lathe.boxMin.y && radial <= g_lathe.boxMax.y;
}

void CollectSpans(inout SpanSet spans, float margin)
{
    float radial = Reaches(g_radius) ? g_radius : -g_radius;
    bool goesOn;
    do
    {
        AddLatheSpans(g_lathe, vec2(0.0, radial), vec2(1.0, 0.0), margin, spans);
        goesOn = radial > 0.0 && Reaches(-radial);
        radial = -radial;
    } while (goesOn);
}

bool CarveSpan(Span span, bool remove, uint color)
{
    bool meets = false;
    uint quadrant = 0u;
    do
    {
        const uvec2 mirrored = NoOfCells.xy - 1u - g_column;
        const uvec2 column = uvec2((quadrant & 1u) != 0u ? mirrored.x : g_column.x,
                                   (quadrant & 2u) != 0u ? mirrored.y : g_column.y);
        const GridLine line = MakeLine(2u, column, NoOfCells, BoolPointsSize);
        meets = Carve(line, ProbedPart(span, remove), remove, color) || meets;
    } while (SymmetryOpt != 0u && ++quadrant < 4u);
    return meets;
}

uvec2 Columns()
{
    return SymmetryOpt != 0u ? (NoOfCells.xy + 1u) / 2u : NoOfCells.xy;
}

bool SelectLine(uint index)
{
    g_column = DivideSmall(index, Columns().y);
    g_radius = distance(vec2(g_column), SpindleAxis());
    g_lineExtent = Span(0.0, float(NoOfCells.z - 1u));
    return g_column.x < Columns().x && (Reaches(g_radius) || Reaches(-g_radius));
}

void VisitLine()
{
    CutElement(g_lathe.element, g_lathe.code);
}

void main()
{
    const uint unitsPerElement = (Columns().x * Columns().y + InvocationChunkSize - 1u) / InvocationChunkSize;
    Work work = FindUnit();
    const uvec2 elementAndUnit = DivideSmall(work.unit, unitsPerElement);
    work.element = FirstElement + elementAndUnit.x;
    work.firstLine += elementAndUnit.y * InvocationChunkSize;
    work.exists = work.exists && work.element > 0u;
    g_lathe = LoadLatheMove(work);
    VisitLines(work);
}
