// The straight ways beyond a sweep's own chord along which the pieces of an outline are also swept: across the joint
// with the sweep beside, and running on into it, with how far the path strays from each way.

#include "PlanarToolFrame.glsl"

// How far the poses of a sweep that runs on straight by `reach` beyond its end in `direction` stray from those of the
// sweep beside it, which carries the tool on in the same frame: by up to `turn` and up to `bend`, in the world. False
// when none does.
bool StrayOfRunOn(uint element, int direction, Sweep sweep, float reach, out vec3 turn, out vec3 bend)
{
    turn = vec3(0.0);
    bend = vec3(0.0);
    Sweep beside;
    if (!SweepBeside(element, direction, sweep, beside) || length(beside.move) < reach)
        return false;
    // Both run on from the same pose, this one along its chord and the one beside along its own, from which its arc
    // strays by its sagitta.
    turn = reach * (normalize(beside.move) - normalize(sweep.move));
    bend = 0.25 * beside.bulge;
    return true;
}

// The straight way from the middle of this sweep to the middle of the one beside, which carries the tool on in the
// same frame, and how far their path bends away from it, as a shift to one side; false unless the path stays in a
// plane and runs on along the way. The sweep along that way holds the point where the two meet, so the end of this
// one is no wall.
bool StraddlingWay(uint element, int direction, Sweep sweep, out vec3 from, out vec3 to, out vec3 bend)
{
    Sweep beside;
    from = TipAt(sweep, 0.5);
    bend = vec3(0.0);
    if (!SweepBeside(element, direction, sweep, beside))
        return false;
    to = TipAt(beside, 0.5);
    vec3 joint = direction > 0 ? TipAt(sweep, 1.0) : TipAt(beside, 1.0);
    vec3 way = to - from;
    if (dot(way, way) < 1e-12)
        return false;
    vec3 along = normalize(way);
    float first = dot(joint - from, along);
    vec3 offset = joint - from - first * along;
    if (first < 0.0 || dot(to - joint, along) < 0.0)
        return false;

    // Each half of a parabola strays from its own chord by a quarter of the sagitta, and both lie in one plane with
    // the way, or the shifts would not be to one side.
    float halfSagitta = max(length(sweep.bulge), length(beside.bulge)) / 16.0;
    vec3 side = length(offset) > 1e-6 ? normalize(offset) : NormalizeOrZero(sweep.bulge + beside.bulge);
    vec3 across = cross(along, side);
    if (abs(dot(sweep.bulge, across)) > 1e-4 * length(sweep.bulge) + 1e-9 ||
        abs(dot(beside.bulge, across)) > 1e-4 * length(beside.bulge) + 1e-9 ||
        (dot(side, side) == 0.0 && halfSagitta > 0.0))
        return false;
    bend = (length(offset) + halfSagitta) * side;
    return true;
}
