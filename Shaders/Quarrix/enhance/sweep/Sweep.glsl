// The motion of the tool along one toolpath element, as t runs from 0 to 1: the tip moves in a straight line and the
// directions are blended and normalised, as in the cut. The including kernel defines ELEMENTS_BINDING.

#include "LinearElement.glsl"
#include "Vectors.glsl"

layout(std430, binding = ELEMENTS_BINDING) readonly buffer ElementsBuffer { LinearElement elements[]; };

struct Sweep
{
    vec3 start;
    vec3 move;
    vec3 bulge; // Zero unless the sweep follows an arc: four times the way from the chord's middle to the arc's.
    vec3 startAxis;
    vec3 axisChange;
    vec3 startSide;
    vec3 sideChange;
    uint code;
};

// The first element has no motion.
Sweep LoadSweep(uint element)
{
    LinearElement from = elements[max(element, 1u) - 1u];
    LinearElement to = elements[element];
    vec4 first = StartOrientation(from, to);
    vec4 last = ElementOrientation(to);
    return Sweep(ElementPosition(from), ElementPosition(to) - ElementPosition(from), vec3(0.0),
                 ToolAxis(first), ToolAxis(last) - ToolAxis(first),
                 ToolSideDirection(first), ToolSideDirection(last) - ToolSideDirection(first), to.code);
}

// The sweep of a tool whose profile is revolved about an axis that may lean from the tool's own towards its side,
// given as (side, axis) of the tool's frame. The axes of the two ends are blended, as in the cut.
Sweep LoadSweepAbout(uint element, vec2 revolveAxis)
{
    Sweep sweep = LoadSweep(element);
    if (revolveAxis.x == 0.0)
        return sweep;
    LinearElement from = elements[max(element, 1u) - 1u];
    LinearElement to = elements[element];
    vec3 first = LeaningAxis(StartOrientation(from, to), revolveAxis);
    sweep.startAxis = first;
    sweep.axisChange = LeaningAxis(ElementOrientation(to), revolveAxis) - first;
    return sweep;
}

// What a chord leaves out of its arc. The chords of an arc are equal, so the bend between two of them gives that for
// a helix as well; an arc of one chord is known by its header, if it is flat.
vec3 BulgeOfChord(uint element, Sweep chord)
{
    uint ordinal = ArcOrdinal(chord.code);
    LinearElement next = elements[min(element + 1u, uint(elements.length()) - 1u)];
    vec3 end = chord.start + chord.move;
    if (ordinal == 0u)
        return vec3(0.0);
    if (ordinal == 1u && ArcOrdinal(next.code) != 2u)
    {
        vec4 circle = ElementOrientation(elements[element - 1u]);
        vec3 outward = chord.start + 0.5 * chord.move - circle.xyz;
        bool isFlat = abs(distance(end, circle.xyz) - circle.w) < 1e-4 * circle.w;
        return isFlat ? 4.0 * (circle.w - length(outward)) * NormalizeOrZero(outward) : vec3(0.0);
    }

    vec3 bend = ordinal == 1u ? chord.move - (ElementPosition(next) - end)
                              : chord.start - ElementPosition(elements[element - 2u]) - chord.move;
    vec3 along = NormalizeOrZero(chord.move);
    return 0.5 * length(bend) * NormalizeOrZero(bend - dot(bend, along) * along);
}

// The bulge that the projection follows: the arc's own, while it strays from the chord by no more than half the
// tolerance. The search for the points near a sweep must reach as far.
vec3 TrueBulge(uint element, Sweep chord, float tolerance)
{
    vec3 bulge = BulgeOfChord(element, chord);
    return 0.25 * length(bulge) <= 0.5 * tolerance ? bulge : vec3(0.0);
}

// The part of a sweep up to a fraction of it.
Sweep Shortened(Sweep sweep, float fraction)
{
    sweep.move = fraction * (sweep.move + (1.0 - fraction) * sweep.bulge);
    sweep.bulge *= fraction * fraction;
    sweep.axisChange *= fraction;
    sweep.sideChange *= fraction;
    return sweep;
}

vec3 TipAt(Sweep sweep, float t)
{
    return sweep.start + t * (sweep.move + (1.0 - t) * sweep.bulge);
}

vec3 VelocityAt(Sweep sweep, float t)
{
    return sweep.move + (1.0 - 2.0 * t) * sweep.bulge;
}

vec3 AxisAt(Sweep sweep, float t)
{
    return normalize(sweep.startAxis + t * sweep.axisChange);
}

// The chord between the first and the last axis; about the angle between them.
float AxisTurn(Sweep sweep)
{
    return distance(AxisAt(sweep, 0.0), AxisAt(sweep, 1.0));
}

// For a planar tool: the x and y directions of its outline, and the normal of its plane.
mat3 FrameAt(Sweep sweep, float t)
{
    vec3 axis = AxisAt(sweep, t);
    vec3 normal = normalize(cross(sweep.startSide + t * sweep.sideChange, axis));
    return mat3(cross(axis, normal), axis, normal);
}
