#version 430
// Cuts with a flat profile that does not spin, as in shaping and broaching: its sweep is a prism along the move.
// A profile that turns sweeps a chain of short prisms, which meet in the planes of its true poses.

#include "OutlineSpans.glsl"

const float kTurnTolerance = 1.0 / 64.0; // In cells.
const float kMostPrisms = 32.0;

Move g_move;
float g_fraction; // How much of the move is cut.
mat2x3 g_startFrame; // The directions of the profile's x and y.
mat2x3 g_endFrame;
float g_prismCount;
GridLine g_line;

mat2x3 FrameOf(vec4 orientation)
{
    return mat2x3(DirectionInGrid(ToolSideDirection(orientation)), DirectionInGrid(ToolAxis(orientation)));
}

/// The profile's x and y, and the normal of its plane.
mat3 FrameAt(float fraction)
{
    const vec3 y = normalize(mix(g_startFrame[1], g_endFrame[1], fraction));
    const vec3 normal = normalize(cross(mix(g_startFrame[0], g_endFrame[0], fraction), y));
    return mat3(cross(y, normal), y, normal);
}

vec3 TipAt(float fraction)
{
    return mix(g_move.start, g_move.end, fraction);
}

void AddPrism(float from, float to, float margin, inout SpanSet spans)
{
    // Within its own plane a profile without thickness sweeps nothing.
    const mat3 intoFrame = transpose(FrameAt(0.5 * (from + to)));
    const vec3 path = intoFrame * (g_move.end - g_move.start);
    if (!(abs(path.z) > 1.0e-4 * length(path)))
        return;

    const vec3 direction = AxisDirection(g_line.axis);
    const vec3 firstNormal = sign(path.z) * FrameAt(from)[2];
    const vec3 lastNormal = sign(path.z) * FrameAt(to)[2];
    const vec3 fromFirst = vec3(g_line.origin) - TipAt(from);
    const vec3 fromLast = vec3(g_line.origin) - TipAt(to);
    const float overlap = kLeastSpan - abs(margin) * float(from == 0.0);
    const Span window =
        Intersection(SpanWithin(dot(fromFirst, firstNormal), dot(direction, firstNormal), Span(-overlap, kFar)),
                     SpanWithin(dot(fromLast, lastNormal), dot(direction, lastNormal), Span(-kFar, kLeastSpan)));

    // Seen along the move, the prism is the profile. A line along the move is a point, which is made to creep.
    const vec2 shear = path.xy / path.z;
    const vec3 origin = intoFrame * fromFirst;
    const vec3 along = intoFrame * direction;
    const vec2 seen = along.xy - along.z * shear;
    const vec2 creeping = length(seen) > 1.0e-6 ? seen : vec2(0.8e-6, 0.6e-6);
    AddOutlineSpans(ViewAlong(origin.xy - origin.z * shear, creeping, margin), vec2(0.0),
                    Intersection(window, kWholeLine), spans);
}

void CollectSpans(inout SpanSet spans, float margin)
{
    const float share = g_fraction / g_prismCount;
    float index = 0.0;
    do
        AddPrism(index * share, (index + 1.0) * share, margin, spans);
    while (++index < g_prismCount);
}

bool CarveSpan(Span span, bool remove, uint color)
{
    return Carve(g_line, ProbedPart(span, remove), remove, color);
}

void main()
{
    // A partly cut move is taken from its element, because the extra element has no room for two whole frames.
    const Work work = FindWork(gl_WorkGroupID.x);
    g_move = InGrid(WholeMove(work.element));
    g_fraction = work.isExtra ? ExtraElemFraction : 1.0;
    g_startFrame = FrameOf(g_move.startOrientation);
    g_endFrame = FrameOf(g_move.endOrientation);

    // C++ twin: EstimateLinearSweepCells, whose box holds this one.
    const vec2 farthest = max(abs(OutlineCorner(0)), abs(OutlineCorner(3)));
    const vec2 turn = vec2(distance(g_startFrame[0], g_endFrame[0]), distance(g_startFrame[1], g_endFrame[1]));
    const float bulge = 0.25 * (farthest.x + farthest.y) * dot(turn, turn);
    vec3 boxMin = vec3(3.0e38);
    vec3 boxMax = vec3(-3.0e38);
    for (int corner = 0; corner < 8; ++corner)
    {
        const vec3 offset = (corner < 4 ? g_startFrame : g_endFrame) * OutlineCorner(corner);
        boxMin = min(boxMin, offset + min(g_move.start, TipAt(g_fraction)) - bulge);
        boxMax = max(boxMax, offset + max(g_move.start, TipAt(g_fraction)) + bulge);
    }

    Span withinBox;
    if (!FindLine(boxMin, boxMax, work.line, g_line, withinBox) || IsEmpty(MaterialWithin(g_line, withinBox)))
        return;

    g_prismCount = clamp(ceil(0.5 * dot(farthest, turn) * g_fraction / kTurnTolerance), 1.0, kMostPrisms);
    CutElement(work.element, g_move.code);
}
