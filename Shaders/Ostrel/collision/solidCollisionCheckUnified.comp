#version 430
// Tests a non-cutting revolved part against the stock, and never changes the field.
//
// Each run of material on a grid line is a rod. Seen from the tool the rod is the thing that moves, so the sweep
// that gives a cutter its span on a line gives here, with line and move exchanged, the span of the move during which
// the part touches the rod.

#include "ToolPass.glsl"

#include "ProfileSlabs.glsl"
#include "RevolvedMotion.glsl"

layout(std430, binding = 4) buffer ContactBits { uint contactBits[]; }; // Four an element, from the highest bit down.
layout(std430, binding = 5) buffer ContactRanges { int contactRanges[]; }; // First and last, in 65535ths of the move.
layout(std430, binding = 6) buffer NearBits { uint nearBits[]; }; // A byte an element, and in it a bit a part.

layout(std140, binding = 9) uniform ConvexToolData
{
    uint pointCount;
    uint reserved;
    vec2 start;
    vec4 entries[16];
}
hull;

layout(std140, binding = 10) uniform ToolData
{
    uint sideCount;
    uint pointCount;
    vec2 start;
    vec4 entries[kProfileCapacity];
}
profile;

uniform float ToolOffset;
uniform float ToolLength;
uniform float ToolWidestRadius;
uniform uint HolderBit;
uniform uint CollisionMode;
uniform uint ProximityMode; // C++ twin: ProximityMode.

const uint kConvexPart = 1u; // The one collision mode without a hull.

const uint kPrefilter = 0u;
const uint kVariantA = 1u;
const uint kContact = 2u;
const uint kRange = 3u;

const float kPrefilterGrowth = 0.02;  // Of the widest radius: the prefilter sees variant A, and must hold B too.
const float kFieldError = 1.0 / 32.0; // In cells.

bool UsesHull()
{
    return ProximityMode == kPrefilter && CollisionMode != kConvexPart;
}

vec2 ProfileStart()
{
    return UsesHull() ? hull.start : profile.start;
}

vec4 ProfileEntry(uint index)
{
    return UsesHull() ? hull.entries[index & 15u] : profile.entries[index];
}

/// By how much a slab must be in the material for the field to be sure of it. Between two grid points the field is
/// straight, where a wall of this radius is not.
float Erosion(SlabOutline outline)
{
    if (ProximityMode == kPrefilter)
        return -kPrefilterGrowth * ToolWidestRadius * ToolScale;
    return kFieldError + 0.15 / max(max(outline.from.x, outline.to.x), 1.0);
}

/// The first point from `from` on whose bit is `inside`; at most `last` + 1.
int FindPoint(GridLine line, int from, int last, bool inside)
{
    int found = last + 1;
    for (int word = from >> 5; 32 * word < found; ++word)
    {
        const uint stored = occupancy[line.firstWord + uint(word)];
        const uint bits = (inside ? stored : ~stored) & BitsBetween(word, from, last);
        found = bits != 0u ? 32 * word + findLSB(bits) : found;
    }
    return found;
}

float CrossingAfter(GridLine line, int owner, bool ownerInside)
{
    const uint value = points[line.firstPoint + uint(owner) * line.pointStride];
    return float(owner) + (float(CrossingStep(SurfaceByte(value, line.axis, ownerInside))) + 0.5) / 128.0;
}

/// When, from 0 to 1, the part touches a rod of the line.
Span TouchOfRod(Sweep sweep, Span rod)
{
    const Sweep exchanged =
        Sweep(sweep.origin + rod.lo * sweep.direction, -sweep.heading, -sweep.direction, rod.hi - rod.lo);

    Span touch = kNoSpan;
    SlabWalk walk = BeginSlabs(UsesHull() ? hull.pointCount : profile.sideCount, HeightsPassed(sweep, rod));
    do
    {
        const SlabOutline outline = NextSlab(walk);
        const Span travelled = SweptSpan(exchanged, MakeSlab(outline, Erosion(outline)));
        touch = Hull(touch, Intersection(travelled, Span(0.0, sweep.travel)));
    } while (HasSlabs(walk));

    if (IsEmpty(touch))
        return kNoSpan;
    return sweep.travel > 1.0e-6 ? Span(touch.lo / sweep.travel, touch.hi / sweep.travel) : Span(0.0, 1.0);
}

Motion g_motion;
SweepBox g_box;
GridLine g_line;
Span g_withinBox;
Span g_touch; // When, from 0 to 1, the part touches the lines that have been visited.

Extent PartExtent()
{
    return Extent(Span(ToolOffset * ToolScale, ToolLength * ToolScale), ToolWidestRadius * ToolScale);
}

bool Measures()
{
    return ProximityMode == kVariantA || ProximityMode == kRange;
}

bool SelectLine(uint index)
{
    return FindLine(g_box, index, g_line, g_withinBox) && HasMaterial(g_line, g_withinBox);
}

void VisitLine()
{
    if (!Measures() && !IsEmpty(g_touch))
        return;

    const Chain chain = PlanChain(g_motion, PartExtent(), g_line, g_withinBox);
    const int last = min(int(ceil(g_withinBox.hi)), int(g_line.pointCount) - 2);
    int next = FindPoint(g_line, int(floor(g_withinBox.lo)), last, true);
    do
    {
        const int end = FindPoint(g_line, next, last, false);
        const Span rod = Span(CrossingAfter(g_line, next - 1, false), CrossingAfter(g_line, end - 1, true));
        const vec2 piece = PieceOf(chain.sweepCount);
        for (float index = piece.x; index < piece.y && !OutOfBudget(); ++index)
        {
            const Span part = TouchOfRod(MakeSweep(g_motion, chain, index, g_line), rod);
            const vec2 ofMove = (index + vec2(part.lo, part.hi)) / chain.sweepCount;
            g_touch = Hull(g_touch, Span(ofMove.x, ofMove.y));
        }
        next = FindPoint(g_line, end, last, true);
    } while (next <= last && Spend(1u));
}

void WidenRange(uint element, Span touch)
{
    const ivec2 range = ivec2(round(clamp(vec2(touch.lo, touch.hi), 0.0, 1.0) * 65535.0));
    if (range.x < contactRanges[2u * element])
        atomicMin(contactRanges[2u * element], range.x);
    if (range.y > contactRanges[2u * element + 1u])
        atomicMax(contactRanges[2u * element + 1u], range.y);
}

void main()
{
    const Work work = FindWork();
    if (!work.exists)
        return;

    const uint element = work.element;
    const uint nearBit = 1u << (8u * (element & 3u) + HolderBit);
    const uint contactBit = 0x80000000u >> (4u * (element & 7u) + HolderBit);
    const bool near = (nearBits[element >> 2] & nearBit) != 0u;
    const bool touches = (contactBits[element >> 3] & contactBit) != 0u;
    const bool wanted = ProximityMode == kPrefilter ? !near
                        : ProximityMode == kContact ? near && !touches
                        : ProximityMode == kRange   ? touches
                                                    : near;
    if (!wanted)
        return;

    g_motion = MakeMotion(LoadMove(element, work.isExtra));
    g_box = BoxOfMotion(g_motion, PartExtent());
    g_touch = kNoSpan;
    VisitLines(work);
    // Where the driver ended the loops early the element is flagged, and the host measures it again; what they found
    // stands, for every touch is one.
    LoopsCutShort();
    if (IsEmpty(g_touch))
        return;

    if (ProximityMode == kPrefilter)
        atomicOr(nearBits[element >> 2], nearBit);
    else if (!touches)
        atomicOr(contactBits[element >> 3], contactBit);

    const float share = work.isExtra ? ExtraElemFraction : 1.0;
    if (Measures())
        WidenRange(element, Span(g_touch.lo * share, g_touch.hi * share));
}
