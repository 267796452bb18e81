#version 430
// Projects candidate points onto the sweeps of a revolved tool that is not convex and may pass a point several times.

layout(local_size_x = 128) in;

#include "Kernel.glsl"

const bool kConvexTool = false;
#define JOINS_TURNING_STEPS
#include "RevolvedSweep.glsl"

const float kMaxStepsPastTool = 200.0;

// The tool may travel as far as it is out of reach. Within reach it goes by steps of a quarter of the tolerance, the
// size of the least feature that the grid can hold: the teeth of a thread mill are hardly wider than that, and a tooth
// that slides past the point between two moments further apart leaves a depth unseen.
float SafeStep(Sweep sweep, vec3 point, Moment moment)
{
    float travel = length(sweep.move);
    float speed = travel + 2.0 * AxisTurn(sweep) * (distance(point, sweep.start) + travel);
    float toolSize = 2.0 * tool.outerRadius + tool.height - tool.offset;
    float shortest = max(maxError / 4.0, max(min(speed, toolSize), speed / 64.0) / kMaxStepsPastTool);
    return max(moment.distance - maxError, shortest) / max(speed, 1e-20);
}
