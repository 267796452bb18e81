#version 430
// Cuts with an extruded profile that does not spin, as in shaping and broaching: a prism, moved along the move in any
// direction, also within its own plane. A profile that turns sweeps a chain of short pieces, whose faces meet in the
// planes of its true poses, and the prism stands in each of those poses: between two pieces the profile turns, and a
// profile that only turns, about its tip, moves no piece at all.

#include "OutlineSpans.glsl"

const float kTurnTolerance = 1.0 / 64.0; // In cells.
const float kMostPrisms = 32.0;
const uint kMostEarlierMoves = 8u;

uniform vec2 ToolExtrusion; // The two heights between which the profile is extruded, in the tool's units.

/// A move with its profile's directions x and y at both ends.
struct Stroke
{
    uint code;
    vec3 start;
    vec3 end;
    mat2x3 startFrame;
    mat2x3 endFrame;
};

uint g_element;
float g_fraction; // How much of its move is cut.
SweepBox g_box;
GridLine g_line;

mat2x3 FrameOf(vec4 orientation)
{
    return mat2x3(DirectionInGrid(ToolSideDirection(orientation)), DirectionInGrid(ToolAxis(orientation)));
}

Stroke LoadStroke(uint element)
{
    const Move move = InGrid(WholeMove(element));
    return Stroke(move.code, move.start, move.end, FrameOf(move.startOrientation), FrameOf(move.endOrientation));
}

/// The profile's x and y, and the normal of its plane.
mat3 FrameAt(Stroke stroke, float fraction)
{
    const vec3 y = normalize(mix(stroke.startFrame[1], stroke.endFrame[1], fraction));
    const vec3 normal = normalize(cross(mix(stroke.startFrame[0], stroke.endFrame[0], fraction), y));
    return mat3(cross(y, normal), y, normal);
}

/// How far the profile's x and y turn.
vec2 TurnOf(Stroke stroke)
{
    return vec2(distance(stroke.startFrame[0], stroke.endFrame[0]), distance(stroke.startFrame[1], stroke.endFrame[1]));
}

vec2 ProfileReach()
{
    return max(abs(OutlineCorner(0)), abs(OutlineCorner(3)));
}

float ThicknessReach();

/// How far a point of the prism strays from where the profile's middle frame would put it, over the whole move.
float StrayOf(Stroke stroke)
{
    const vec2 turn = TurnOf(stroke);
    return 0.5 * (dot(ProfileReach(), turn) + ThicknessReach() * (turn.x + turn.y));
}

/// Where the prism lies along the normal of the profile's plane, cross(side, axis): in cells. The host extrudes the
/// profile along the tool frame's y, which is cross(axis, side).
Span Thickness()
{
    return Span(-ToolExtrusion.y * ToolScale, -ToolExtrusion.x * ToolScale);
}

float ThicknessReach()
{
    return max(abs(ToolExtrusion.x), abs(ToolExtrusion.y)) * ToolScale;
}

/// What the profile sweeps from `from` to `to` of the move, lifted by `height` across its plane.
void AddFaceSweep(Stroke stroke, float from, float to, float height, float margin, inout SpanSet spans)
{
    // Within its own plane a profile without thickness sweeps nothing.
    const mat3 intoFrame = transpose(FrameAt(stroke, 0.5 * (from + to)));
    const vec3 path = intoFrame * (stroke.end - stroke.start);
    if (!(abs(path.z) > 1.0e-4 * length(path)))
        return;

    const vec3 direction = AxisDirection(g_line.axis);
    const vec3 firstNormal = FrameAt(stroke, from)[2];
    const vec3 lastNormal = FrameAt(stroke, to)[2];
    const vec3 fromFirst = vec3(g_line.origin) - mix(stroke.start, stroke.end, from) - height * firstNormal;
    const vec3 fromLast = vec3(g_line.origin) - mix(stroke.start, stroke.end, to) - height * lastNormal;
    const vec3 ahead = sign(path.z) * firstNormal;
    const vec3 behind = sign(path.z) * lastNormal;
    const float overlap = kLeastSpan - (from == 0.0 ? abs(margin) : 0.0);
    const Span window = Intersection(SpanWithin(dot(fromFirst, ahead), dot(direction, ahead), Span(-overlap, kFar)),
                                     SpanWithin(dot(fromLast, behind), dot(direction, behind), Span(-kFar, kLeastSpan)));

    // Seen along the move, the prism is the profile. A line along the move is a point, which is made to creep.
    const vec2 shear = path.xy / path.z;
    const vec3 origin = intoFrame * fromFirst;
    const vec3 along = intoFrame * direction;
    const vec2 seen = along.xy - along.z * shear;
    const vec2 creeping = length(seen) > 1.0e-6 ? seen : vec2(0.8e-6, 0.6e-6);
    AddOutlineSpans(ViewAlong(origin.xy - origin.z * shear, creeping, margin), vec2(0.0),
                    Intersection(window, kWholeLine), spans);
}

/// Where the line passes through the prism as it stands: seen across its plane inside the outline, and within its
/// thickness. The line and the frame are those of the prism.
void AddPose(vec3 origin, vec3 direction, Span thickness, float margin, inout SpanSet spans)
{
    const vec2 creeping = length(direction.xy) > 1.0e-6 ? direction.xy : vec2(0.8e-6, 0.6e-6);
    AddOutlineSpans(ViewAlong(origin.xy, creeping, margin), vec2(0.0), SpanWithin(origin.z, direction.z, thickness),
                    spans);
}

/// Where the line passes through what the sides of the prism sweep: for each chord of the outline, the parallelepiped
/// that it spans with the thickness and the move. A probe takes its margin off every face.
void AddSides(vec3 origin, vec3 direction, vec3 move, Span thickness, float margin, inout SpanSet spans)
{
    const vec3 rise = vec3(0.0, 0.0, thickness.hi - thickness.lo);
    const vec2 start = ProfileStart() * ToolScale;
    ChordWalk walk = ChordWalk(Edge(start, start, start, false), start, vec2(0.0), 0.0);
    uint nextEntry = 0u;
    do
    {
        if (walk.chordsLeft == 0.0)
            walk = BeginChords(ReadEdge(nextEntry++, walk.at));
        const vec3 corner = vec3(walk.at, thickness.lo);
        StepChord(walk);
        const vec3 edges[3] = vec3[3](vec3(walk.at, thickness.lo) - corner, rise, move);

        // Each pair of faces bounds the parameter of the third edge to [0, 1]; a flat one covers nothing.
        Span span = kWholeLine;
        for (int k = 0; k < 3; ++k)
        {
            const vec3 normal = cross(edges[(k + 1) % 3], edges[(k + 2) % 3]);
            const float extent = dot(edges[k], normal);
            const float inset = abs(margin) * length(normal) / abs(extent);
            span = abs(extent) > 1.0e-6 * length(edges[k]) * length(normal)
                       ? Intersection(span, SpanWithin(dot(origin - corner, normal) / extent,
                                                       dot(direction, normal) / extent, Span(inset, 1.0 - inset)))
                       : kNoSpan;
        }
        AddSpan(spans, span);
    } while ((walk.chordsLeft > 0.0 || nextEntry < profile.pointCount) && Spend(1u));
}

/// Where the line passes through the prism as it stands at `fraction` of the move.
void AddPoseAt(Stroke stroke, float fraction, Span thickness, float margin, inout SpanSet spans)
{
    const mat3 intoFrame = transpose(FrameAt(stroke, fraction));
    const vec3 origin = intoFrame * (vec3(g_line.origin) - mix(stroke.start, stroke.end, fraction));
    AddPose(origin, intoFrame * AxisDirection(g_line.axis), thickness, margin, spans);
}

/// The prism's sweep from `from` to `to` of the move, in the frame of the middle. It is the sweeps of its two faces and
/// of its sides, and where it stands at the end, and at first too for the first piece.
void AddPrism(Stroke stroke, float from, float to, bool isFirst, float margin, inout SpanSet spans)
{
    const Span thickness = Thickness();
    if (!(thickness.hi - thickness.lo > kLeastSpan))
    {
        AddFaceSweep(stroke, from, to, 0.0, margin, spans);
        return;
    }
    AddFaceSweep(stroke, from, to, thickness.lo, margin, spans);
    AddFaceSweep(stroke, from, to, thickness.hi, margin, spans);

    const mat3 intoFrame = transpose(FrameAt(stroke, 0.5 * (from + to)));
    const vec3 tip = mix(stroke.start, stroke.end, from);
    const vec3 origin = intoFrame * (vec3(g_line.origin) - tip);
    const vec3 direction = intoFrame * AxisDirection(g_line.axis);
    AddSides(origin, direction, intoFrame * (mix(stroke.start, stroke.end, to) - tip), thickness, margin, spans);
    if (isFirst)
        AddPoseAt(stroke, from, thickness, margin, spans);
    AddPoseAt(stroke, to, thickness, margin, spans);
}

void AddStroke(Stroke stroke, float fraction, float margin, inout SpanSet spans)
{
    const float stray = StrayOf(stroke) * fraction;
    const float count = clamp(ceil(stray / kTurnTolerance), 1.0, kMostPrisms);
    const vec2 piece = PieceOf(count);
    for (float index = piece.x; index < piece.y && !OutOfBudget(); ++index)
        AddPrism(stroke, index * fraction / count, (index + 1.0) * fraction / count, index == 0.0, margin, spans);
}

/// Prisms only abut, and the field cannot join spans of two moves within one cell. So each move is swept together with
/// the last cells of the cut that leads up to it: of the tip's travel, or of the prism's turning where the tip stays.
void CollectSpans(inout SpanSet spans, float margin)
{
    const uint type = ElementType(elements[g_element].code);
    float reachBack = margin == 0.0 ? 2.0 : 0.0;
    uint element = g_element;
    bool goesOn;
    do
    {
        const Stroke stroke = LoadStroke(element);
        if (ElementType(stroke.code) == type)
            AddStroke(stroke, element == g_element ? g_fraction : 1.0, margin, spans);
        reachBack -= element == g_element ? 0.0 : distance(stroke.start, stroke.end) + 2.0 * StrayOf(stroke);
        goesOn = (ElementType(stroke.code) == type || IsArcHeader(stroke.code)) && reachBack > 0.0;
    } while (goesOn && --element > 0u && g_element - element <= kMostEarlierMoves && !OutOfBudget());
}

bool CarveSpan(Span span, bool remove, uint color)
{
    return Carve(g_line, ProbedPart(span, remove), remove, color);
}

bool SelectLine(uint index)
{
    Span withinBox;
    return FindLine(g_box, index, g_line, withinBox) && HasMaterial(g_line, withinBox);
}

void VisitLine()
{
    CutElement(g_element, elements[g_element].code);
}

void main()
{
    // A partly cut move is taken from its element, because the extra element has no room for two whole frames.
    const Work work = FindWork();
    g_element = work.element;
    g_fraction = work.isExtra ? ExtraElemFraction : 1.0;
    const Stroke stroke = LoadStroke(g_element);

    // C++ twin: EstimateLinearSweepCells, whose box holds this one.
    const vec3 end = mix(stroke.start, stroke.end, g_fraction);
    const float reach = dot(ProfileReach(), vec2(1.0)) + ThicknessReach();
    const float bulge = 0.25 * reach * dot(TurnOf(stroke), TurnOf(stroke));
    const Span thickness = Thickness();
    vec3 boxMin = vec3(3.0e38);
    vec3 boxMax = vec3(-3.0e38);
    for (int corner = 0; corner < 16; ++corner)
    {
        const mat2x3 frame = corner < 8 ? stroke.startFrame : stroke.endFrame;
        const vec3 across = normalize(cross(frame[0], frame[1])) * ((corner & 4) == 0 ? thickness.lo : thickness.hi);
        const vec3 offset = frame * OutlineCorner(corner) + across;
        boxMin = min(boxMin, offset + min(stroke.start, end) - bulge - kSeamGap);
        boxMax = max(boxMax, offset + max(stroke.start, end) + bulge + kSeamGap);
    }
    g_box = MakeSweepBox(boxMin, boxMax);
    VisitLines(work);
}
