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
        meets = Carve(MakeLine(2u, column, NoOfCells, BoolPointsSize), ProbedPart(span, remove), remove, color) || meets;
    } while (SymmetryOpt != 0u && ++quadrant < 4u);
    return meets;
}

void main()
{
    const uvec2 columns = SymmetryOpt != 0u ? (NoOfCells.xy + 1u) / 2u : NoOfCells.xy;
    const uint unitsPerElement = (columns.x * columns.y + InvocationChunkSize - 1u) / InvocationChunkSize;
    const uvec2 unitAndGroup = DivideSmall(gl_WorkGroupID.x, InvocationChunkSize / kGroupSize);
    const uint unit = InvocationChunkOffset + unitAndGroup.x;
    const uvec2 elementAndUnit = DivideSmall(unit, unitsPerElement);

    const uint index = elementAndUnit.y * InvocationChunkSize + unitAndGroup.y * kGroupSize + gl_LocalInvocationID.x;
    const uint element = FirstElement + elementAndUnit.x;
    if (index >= columns.x * columns.y || element == 0u)
        return;

    const Move move = LoadMove(element, unit >= InvocationChunkEnd);
    g_lathe = MakeLatheMove(move);
    g_column = DivideSmall(index, columns.y);
    g_radius = distance(vec2(g_column), SpindleAxis());
    if (Reaches(g_radius) || Reaches(-g_radius))
        CutElement(element, move.code);
}
