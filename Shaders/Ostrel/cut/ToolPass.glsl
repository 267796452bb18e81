// What every tool kernel shares: the uniforms of a pass, and the way from a work group to its move and grid lines.
// C++ twins: PassUniforms and ExtraElement.
//
// The work of an element is the grid lines that cross the box of its sweep, in units of InvocationChunkSize lines.
// Finding the element and its box costs more than most lines do, so an invocation takes a few lines of one element,
// one after the other. The includer defines SelectLine and VisitLine.
//
// The loops of these kernels are shaped for software rendering too, which runs all branches on all lanes of a vector.
// A costly loop tests at its end, or its body would run once more in vain. And what is read after a loop is carried
// through it, because a lane that leaves early loses the other values of its last iteration.

#include "LinearElement.glsl"
#include "LoopBudget.glsl"
#include "Span.glsl"
#include "StockField.glsl"

const uint kGroupSize = 128u;
layout(local_size_x = 128) in;

layout(std430, binding = 0) readonly buffer WorkPrefix { uint unitsBefore[]; };
layout(std430, binding = 1) readonly buffer Elements { LinearElement elements[]; };
layout(std430, binding = 2) buffer Points { uint points[]; };
layout(std430, binding = 3) buffer Occupancy { uint occupancy[]; };

uniform uvec3 NoOfCells; // Grid points on each axis.
uniform uvec3 BoolPointsSize;
uniform uint ElementCount;
uniform mat4 ToolpathToSolid;
uniform float ToolScale; // Cells per unit of length.

// The units from the offset to the end belong to whole elements of [FirstElement, EndElement); those from there to
// the extra end belong to the part of EndElement that is cut so far.
uniform uint InvocationChunkSize;
uniform uint InvocationChunkOffset;
uniform uint InvocationChunkEnd;
uniform uint InvocationChunkExtraEnd;
uniform uint LinesPerInvocation; // A power of two, up to 32.
// When an invocation has run out of its loop budget, the host cuts the work again split finer: a dispatch takes share
// LineShare of LineShares of each line, and of each move the sweeps of piece MovePiece of MovePieces. C++ twin:
// PassUniforms::split.
uniform uint LineShare;
uniform uint LineShares;
uniform uint MovePiece;
uniform uint MovePieces;
uniform uint FirstElement;
uniform uint EndElement;

uniform uint ExtraElemType;
uniform vec3 ExtraElemStart;
uniform vec3 ExtraElemEnd;
uniform vec3 ExtraElemToolDirFrom;
uniform vec3 ExtraElemToolDirTo;
uniform float ExtraElemToolDirFlip;
uniform float ExtraElemFraction;

/// Makes the line of that number, among those of the element, the current one; false if it needs no visit. It is
/// called once more before the visit.
bool SelectLine(uint index);

void VisitLine();

struct Work
{
    bool exists;
    bool isExtra;
    uint unit;
    uint element;
    uint firstLine;
};

/// Neighbouring invocations take neighbouring lines.
uint LineStride()
{
    return kGroupSize >> findLSB(LinesPerInvocation);
}

/// The work of this invocation, as if its unit were the first of an element.
Work FindUnit()
{
    const uint block = gl_GlobalInvocationID.x >> findLSB(LineStride()); // Of kGroupSize lines.
    const uvec2 unitAndBlock = DivideSmall(block, InvocationChunkSize / kGroupSize);
    const uint unit = InvocationChunkOffset + unitAndBlock.x;
    return Work(unit < InvocationChunkExtraEnd, unit >= InvocationChunkEnd, unit, 0u,
                unitAndBlock.y * kGroupSize + (gl_GlobalInvocationID.x & (LineStride() - 1u)));
}

Work FindWork()
{
    Work work = FindUnit();

    // The last element that begins at or before the unit; elements without work share their successor's prefix.
    work.element = work.isExtra ? EndElement : FirstElement;
    for (uint end = work.exists ? EndElement : 0u; work.element + 1u < end;)
    {
        const uint middle = (work.element + end) / 2u;
        if (unitsBefore[middle] <= work.unit)
            work.element = middle;
        else
            end = middle;
    }
    if (work.exists)
        work.firstLine += (work.unit - unitsBefore[work.element]) * InvocationChunkSize;
    return work;
}

/// The lines that need a visit are sorted out first, so that the lanes of a vector visit theirs at the same time.
void VisitLines(Work work)
{
    if (!work.exists)
        return;
    BeginLoopBudget(work.element, work.firstLine);

    uint wanted = 0u;
    uint next = 0u;
    do
        wanted |= uint(SelectLine(work.firstLine + next * LineStride())) << next;
    while (++next < LinesPerInvocation);

    if (wanted == 0u)
        return;
    do
    {
        const uint line = work.firstLine + uint(findLSB(wanted)) * LineStride();
        WorkOn(work.element, line);
        SelectLine(line);
        VisitLine();
        wanted &= wanted - 1u;
    } while (wanted != 0u && !OutOfBudget());
}

// Where the current line may meet the sweep, in its own parameter; the kernel that selects a line sets it.
Span g_lineExtent = kWholeLine;

/// The share of the current line that this dispatch carves. Shares meet at a grid point, which both carve, so that
/// the cells on either side are cut as if the line were taken whole.
Span LineShareOf()
{
    if (LineShares <= 1u)
        return kWholeLine;
    const float length = (g_lineExtent.hi - g_lineExtent.lo) / float(LineShares);
    const float lo = LineShare == 0u ? -kFar : floor(g_lineExtent.lo + float(LineShare) * length);
    return Span(lo, LineShare + 1u == LineShares ? kFar : floor(g_lineExtent.lo + float(LineShare + 1u) * length));
}

/// The steps of a move of `count` steps that this dispatch takes, as [first, end); empty for a piece of no step.
vec2 PieceOf(float count)
{
    const float pieces = float(max(MovePieces, 1u));
    const float first = floor(count * float(MovePiece) / pieces);
    return vec2(first, MovePiece + 1u >= MovePieces ? count : floor(count * float(MovePiece + 1u) / pieces));
}

/// A straight move of the tool's tip, in grid coordinates. The orientations are those of the toolpath.
struct Move
{
    uint code;
    vec3 start;
    vec3 end;
    vec4 startOrientation;
    vec4 endOrientation;
};

Move WholeMove(uint element)
{
    const uint last = min(element, ElementCount - 1u);
    const LinearElement from = elements[max(last, 1u) - 1u];
    const LinearElement to = elements[last];
    return Move(to.code, ElementPosition(from), ElementPosition(to), StartOrientation(from, to),
                ElementOrientation(to));
}

Move InGrid(Move move)
{
    move.start = (ToolpathToSolid * vec4(move.start, 1.0)).xyz;
    move.end = (ToolpathToSolid * vec4(move.end, 1.0)).xyz;
    return move;
}

Move LoadMove(uint element, bool isExtra)
{
    const Move extra = Move(ExtraElemType, ExtraElemStart, ExtraElemEnd, vec4(ExtraElemToolDirFrom, 1.0),
                            vec4(ExtraElemToolDirTo, ExtraElemToolDirFlip));
    return InGrid(isExtra ? extra : WholeMove(element));
}

/// A direction of the toolpath as a unit vector of the grid. C++ twin: DirectionInGrid.
vec3 DirectionInGrid(vec3 direction)
{
    const vec3 turned = mat3(ToolpathToSolid) * direction;
    return dot(turned, turned) > 1.0e-20 ? normalize(turned) : vec3(0.0, 0.0, 1.0);
}

/// The box of a sweep, and the grid points inside it.
struct SweepBox
{
    vec3 low;
    vec3 high;
    PointBox points;
};

/// The estimates count from the line at or below a box's minimum, which is one more on each axis than is taken here.
/// That line to spare, and the inset, keep this count within theirs however either side rounds.
SweepBox MakeSweepBox(vec3 low, vec3 high)
{
    const float kInset = 1.0 / 1024.0;
    const vec3 innerEnd = vec3(NoOfCells) - 1.0;
    const vec3 first = clamp(ceil(low + kInset), vec3(1.0), innerEnd);
    const vec3 end = clamp(floor(high - kInset) + 1.0, first, innerEnd);
    return SweepBox(max(low, 0.0), min(high, innerEnd), PointBox(uvec3(first), uvec3(end - first)));
}

/// The line of that number among those that cross the box, and its span there.
bool FindLine(SweepBox box, uint index, out GridLine line, out Span withinBox)
{
    line = LineOfBox(box.points, index, NoOfCells, BoolPointsSize);
    withinBox = Span(Along(box.low, line.axis), Along(box.high, line.axis));
    g_lineExtent = withinBox;
    return index < LineCount(box.points) && !IsEmpty(withinBox);
}

/// Whether the line has a point of material in the window or next to it.
bool HasMaterial(GridLine line, Span window)
{
    const int first = int(window.lo);
    const int last = int(ceil(window.hi));
    uint bits = 0u;
    int word = first >> 5;
    do
        bits |= occupancy[line.firstWord + uint(word)] & BitsBetween(word, first, last);
    while (++word <= last >> 5);
    return bits != 0u;
}

/// The stretch of `window` in which the line has material, to the next whole cells.
Span MaterialWithin(GridLine line, Span window)
{
    const int first = int(floor(window.lo));
    const int last = int(ceil(window.hi));
    Span material = kNoSpan;
    int word = first >> 5;
    do
    {
        const uint bits = occupancy[line.firstWord + uint(word)] & BitsBetween(word, first, last);
        if (bits != 0u)
            material = Hull(material, Span(float(32 * word + findLSB(bits) - 1), float(32 * word + findMSB(bits) + 1)));
    } while (++word <= last >> 5);
    return material;
}
