// The motion of the tool along one toolpath element, as t runs from 0 to 1: the tip moves in a straight line and the
// directions are blended and normalised, as in the cut. The including kernel defines ELEMENTS_BINDING.

#include "LinearElement.glsl"
#include "Vectors.glsl"

layout(std430, binding = ELEMENTS_BINDING) readonly buffer ElementsBuffer { LinearElement elements[]; };

struct Sweep
{
    vec3 start;
    vec3 move;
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
    return Sweep(ElementPosition(from), ElementPosition(to) - ElementPosition(from),
                 ToolAxis(first), ToolAxis(last) - ToolAxis(first),
                 ToolSideDirection(first), ToolSideDirection(last) - ToolSideDirection(first), to.code);
}

// The part of a sweep up to a fraction of it.
Sweep Shortened(Sweep sweep, float fraction)
{
    sweep.move *= fraction;
    sweep.axisChange *= fraction;
    sweep.sideChange *= fraction;
    return sweep;
}

vec3 TipAt(Sweep sweep, float t)
{
    return sweep.start + t * sweep.move;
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
