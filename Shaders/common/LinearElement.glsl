// Toolpath elements as they lie in a storage buffer. C++ twin: Quarrix/Source/math/LinearElement.h.
// Element i is the end of the straight move that starts at element i - 1.

struct LinearElement
{
    float x, y, z;
    float q0, q1, q2, q3; // Orientation; an arc header holds the centre and radius of its arc here.
    uint code;
};

const uint kElementRapid = 0u;
const uint kElementFeed = 1u;
const uint kElementIdle = 2u; // No motion, an arc header, or a move that the host keeps out of every check.
const uint kElementSpindleStopped = 3u;
const uint kElementNonCutting = 4u; // Removes nothing, but its holder may still collide.

const uint kElementArcBit = 32u;
// An arc's header alone has this code: its chords carry their ordinal, and an arc that is kept out of every check
// is idle with the arc bit in each of its chords too.
const uint kElementArcHeader = kElementArcBit | kElementIdle;

uint ElementType(uint code)
{
    return code & 31u;
}

/// Whether bit `type` of an element type mask is set.
bool HasElementType(uint mask, uint code)
{
    return ((mask >> ElementType(code)) & 1u) != 0u;
}

bool IsArcHeader(uint code)
{
    return code == kElementArcHeader;
}

/// Which chord of its arc an element ends, from 1; 0 for any other element.
uint ArcOrdinal(uint code)
{
    return code >> 8;
}

vec3 ElementPosition(LinearElement element)
{
    return vec3(element.x, element.y, element.z);
}

vec4 ElementOrientation(LinearElement element)
{
    return vec4(element.q0, element.q1, element.q2, element.q3);
}

/// The orientation in which the move from `from` to `to` starts. An arc header has none of its own.
vec4 StartOrientation(LinearElement from, LinearElement to)
{
    return IsArcHeader(from.code) ? ElementOrientation(to) : ElementOrientation(from);
}

/// An orientation is either a tool axis and a side factor of exactly +-1, or two pairs of spherical angles, whose last
/// the toolpath never leaves at exactly 1.
bool IsAxisOrientation(vec4 orientation)
{
    return abs(orientation.w) == 1.0;
}

vec3 SphericalDirection(vec2 angles)
{
    return vec3(cos(angles.x) * sin(angles.y), cos(angles.y), sin(angles.x) * sin(angles.y));
}

/// The direction from the tool's tip to its holder. Not normalised: a host may pass any length.
vec3 ToolAxis(vec4 orientation)
{
    return IsAxisOrientation(orientation) ? orientation.xyz : SphericalDirection(orientation.xy);
}

/// The direction of the profile's x axis: in the plane of a tool that is not revolved, and the way that a revolved
/// profile's own axis may lean. A bare axis leaves it open, and world x is taken as far as it goes.
vec3 ToolSideDirection(vec4 orientation)
{
    if (!IsAxisOrientation(orientation))
        return SphericalDirection(orientation.zw);
    const vec3 axis = normalize(orientation.xyz);
    const vec3 side = abs(axis.x) > 0.999 ? vec3(0.0, 0.0, -sign(axis.x)) : vec3(1.0, 0.0, 0.0);
    return normalize(side - dot(side, axis) * axis);
}

/// The axis that a revolved profile turns about, given as `lean` = (side, axis) in the tool's frame: (0, 1) is the
/// tool's own axis. C++ twin: RevolveAxis in SweepEstimates.cpp.
vec3 LeaningAxis(vec4 orientation, vec2 lean)
{
    return lean.x * ToolSideDirection(orientation) + lean.y * normalize(ToolAxis(orientation));
}

/// Takes a turning tool's outline into the lathe plane (axial z, radial x). C++ twin: TurningFrame.
mat2 TurningFrame(vec4 orientation)
{
    const vec2 direction = orientation.xz != vec2(0.0) ? normalize(orientation.xz) : vec2(0.0, 1.0);
    const float side = orientation.w;
    return mat2(side * vec2(-direction.x, direction.y), direction.yx);
}
