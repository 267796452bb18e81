// What every tool kernel shares: the uniforms of a pass, and the way from a work group to its move and grid lines.
// C++ twins: PassUniforms and ExtraElement.
//
// The work of an element is the grid lines that cross the box of its sweep, in units of InvocationChunkSize lines.

#include "LinearElement.glsl"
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
uniform uint FirstElement;
uniform uint EndElement;

uniform uint ExtraElemType;
uniform vec3 ExtraElemStart;
uniform vec3 ExtraElemEnd;
uniform vec3 ExtraElemToolDirFrom;
uniform vec3 ExtraElemToolDirTo;
uniform float ExtraElemToolDirFlip;
uniform float ExtraElemFraction;

struct Work
{
    bool exists;
    bool isExtra;
    uint element;
    uint line; // Among those of the element.
};

/// The work of this invocation if it belonged to work group `group` of the dispatch.
Work FindWork(uint group)
{
    const uint groupsPerUnit = InvocationChunkSize / kGroupSize;
    const uvec2 unitAndGroup = DivideSmall(group, groupsPerUnit);
    const uint unit = InvocationChunkOffset + unitAndGroup.x;

    Work work;
    work.exists = unit < InvocationChunkExtraEnd;
    work.isExtra = unit >= InvocationChunkEnd;

    // The last element that begins at or before the unit; elements without work share their successor's prefix.
    uint low = work.isExtra ? EndElement : FirstElement;
    uint high = EndElement;
    uint firstUnit = 0u;
    do
    {
        const uint middle = (low + high) / 2u;
        const uint middleUnit = unitsBefore[middle];
        if (middleUnit <= unit)
        {
            firstUnit = middleUnit;
            work.element = middle;
            low = middle + 1u;
        }
        else
            high = middle;
    } while (low < high);

    work.line = (unit - firstUnit) * InvocationChunkSize + unitAndGroup.y * kGroupSize + gl_LocalInvocationID.x;
    return work;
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

/// The line of that number among those that pass through the inside of a box, and its span there.
///
/// The estimates count from the line at or below the box's minimum, which is one more on each axis than is taken
/// here. That line to spare, and the inset, keep this count within theirs however either side rounds.
bool FindLine(vec3 boxMin, vec3 boxMax, uint index, out GridLine line, out Span withinBox)
{
    const float kInset = 1.0 / 512.0;
    const vec3 innerEnd = vec3(NoOfCells) - 1.0;
    const vec3 first = clamp(ceil(boxMin + kInset), vec3(1.0), innerEnd);
    const vec3 end = clamp(floor(boxMax - kInset) + 1.0, first, innerEnd);
    const PointBox box = PointBox(uvec3(first), uvec3(end - first));

    line = LineOfBox(box, index, NoOfCells, BoolPointsSize);
    withinBox = Span(max(Along(boxMin, line.axis), 0.0), min(Along(boxMax, line.axis), Along(innerEnd, line.axis)));
    return index < LineCount(box) && !IsEmpty(withinBox);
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
