// The frame of a planar tool along a sweep, and the sweeps of the same tool beside it. The including kernel defines
// the sweep's loading (ProjectWorkUnit.glsl).

uniform uint ValidElementTypes;
uniform uvec2 linkSweeps; // The first and the last sweep of this tool.
uniform bool toolConvex;  // The outline turns one way only.

// The point in the tool's frame at t; z is its height over the tool's plane.
vec3 InToolFrame(Sweep sweep, vec3 point, float t)
{
    return (point - TipAt(sweep, t)) * FrameAt(sweep, t);
}

// The element before or after this one; the move that leads to an arc lies beyond the arc's header. It may lie
// outside the tool's sweeps.
uint ElementBeside(uint element, int direction)
{
    uint neighbor = element + uint(direction);
    if (neighbor >= linkSweeps.x && neighbor <= linkSweeps.y && IsArcHeader(elements[neighbor].code))
        neighbor += uint(direction);
    return neighbor;
}

// Whether the sweep before or after this one carries the prism on, so that the face between them is none.
bool IsCarriedOn(uint element, int direction, float advance)
{
    uint neighbor = ElementBeside(element, direction);
    if (neighbor < linkSweeps.x || neighbor > linkSweeps.y || (neighbor == finalSweep && finalSweepFraction <= 0.0))
        return false;
    Sweep sweep = LoadSweep(neighbor);
    return HasElementType(ValidElementTypes, sweep.code) && dot(sweep.move, FrameAt(sweep, 0.5)[2]) * advance > 0.0;
}

bool KeepsItsFrame(Sweep sweep)
{
    return dot(sweep.axisChange, sweep.axisChange) <= 1e-12 && dot(sweep.sideChange, sweep.sideChange) <= 1e-12;
}

// The sweep before or after this one, when it carries the tool on in the same frame.
bool SweepBeside(uint element, int direction, Sweep sweep, out Sweep beside)
{
    uint neighbor = ElementBeside(element, direction);
    if (neighbor < linkSweeps.x || neighbor > linkSweeps.y || (direction > 0 && element >= finalSweep))
        return false;
    beside = LoadTrueSweep(neighbor);
    return HasElementType(ValidElementTypes, beside.code) && KeepsItsFrame(beside) &&
           distance(beside.startAxis, sweep.startAxis) <= 1e-6 && distance(beside.startSide, sweep.startSide) <= 1e-6;
}
