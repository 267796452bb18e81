#version 430
// Projects candidate points onto the sweeps of a convex revolved tool.

// A unit holds tens of candidates of one sweep, which every invocation loads: a renderer that runs a group in vectors
// of eight on one processor thread spends least on that with one vector a group.
layout(local_size_x = 8) in;

#include "Kernel.glsl"

const bool kConvexTool = true;
#include "RevolvedSweep.glsl"

// In radians: how far the axis may turn before the distance is no longer taken to be convex.
const float kMaxTurnPerStep = 0.05;

// Distance from a convex body is convex along a straight move, so one bracket holds the only minimum.
float SafeStep(Sweep sweep, vec3 point, Moment moment)
{
    return kMaxTurnPerStep / max(AxisTurn(sweep), kMaxTurnPerStep);
}
