// The motion of a revolved tool part along a move: its box, and its sweeps for one grid line.
//
// The tip moves straight and the axis turns evenly from one direction to the other. A move with a fixed axis is one
// sweep. One whose axis turns is a chain of sweeps, each with a fixed axis and so short that the tool strays by less
// than kTurnTolerance where the line meets it.

#include "ToolPass.glsl"

#include "SlabSweep.glsl"

const float kTurnTolerance = 1.0 / 64.0; // In cells.
const float kMostSweeps = 64.0;

/// The cylinder around the part, in cells.
struct Extent
{
    Span heights;
    float radius;
};

struct Motion
{
    vec3 start;
    vec3 end;
    vec3 startAxis;
    vec3 endAxis;
};

/// The axis that the cutter is revolved about. C++ twin: RevolveAxis in SweepEstimates.cpp.
vec3 RevolveAxis(vec4 orientation)
{
#ifdef CUTTER_REVOLVE_AXIS
    if (ToolRevolveAxis != vec2(0.0, 1.0))
        return LeaningAxis(orientation, ToolRevolveAxis);
#endif
    return ToolAxis(orientation);
}

Motion MakeMotion(Move move)
{
    const vec3 startAxis = DirectionInGrid(RevolveAxis(move.startOrientation));
    const vec3 endAxis = DirectionInGrid(RevolveAxis(move.endOrientation));

    // Between opposite axes there is no shortest way.
    return Motion(move.start, move.end, dot(startAxis, endAxis) < -0.9999 ? endAxis : startAxis, endAxis);
}

void ExtendByCylinder(inout vec3 boxMin, inout vec3 boxMax, vec3 tip, vec3 axis, Extent extent)
{
    const vec3 squares = axis * axis;
    const vec3 rim = extent.radius * sqrt(squares.yxx + squares.zzy);
    boxMin = min(boxMin, tip + min(extent.heights.lo * axis, extent.heights.hi * axis) - rim);
    boxMax = max(boxMax, tip + max(extent.heights.lo * axis, extent.heights.hi * axis) + rim);
}

/// C++ twin: EstimateElementSweepCells.
SweepBox BoxOfMotion(Motion motion, Extent extent)
{
    vec3 boxMin = vec3(3.0e38);
    vec3 boxMax = vec3(-3.0e38);
    ExtendByCylinder(boxMin, boxMax, motion.start, motion.startAxis, extent);
    ExtendByCylinder(boxMin, boxMax, motion.end, motion.endAxis, extent);

    const float reach = max(abs(extent.heights.lo), abs(extent.heights.hi)) + extent.radius;
    const float bulge = reach * max(1.0 - 0.5 * length(motion.startAxis + motion.endAxis), 0.0);
    return MakeSweepBox(boxMin - bulge, boxMax + bulge);
}

struct Chain
{
    float sweepCount;
    float pivot; // The height on the axis that follows its true path.
};

Chain PlanChain(Motion motion, Extent extent, GridLine line, Span withinBox)
{
    const vec3 sum = motion.startAxis + motion.endAxis;
    const float scale = inversesqrt(dot(sum, sum));
    const float turnRate = 2.0 * distance(motion.startAxis, motion.endAxis) * scale;

    // Pivoting amid the heights that the line passes keeps the lever short, however long the tool is.
    const vec3 axis = sum * scale;
    const float height = dot(vec3(line.origin) - motion.start, axis);
    const Span alongLine = SpanBetween(withinBox.lo * Along(axis, line.axis), withinBox.hi * Along(axis, line.axis));
    const Span alongMove = SpanBetween(0.0, dot(motion.end - motion.start, axis));
    const vec2 passed = clamp(height + vec2(alongLine.lo - alongMove.hi, alongLine.hi - alongMove.lo),
                              extent.heights.lo, extent.heights.hi);
    const float lever = length(vec2(extent.radius, 0.5 * (passed.y - passed.x)));

    return Chain(clamp(ceil(0.5 * lever * turnRate / kTurnTolerance), 1.0, kMostSweeps),
                 turnRate > 0.0 ? 0.5 * (passed.x + passed.y) : 0.0);
}

/// Takes vectors into a frame whose z is the unit vector `axis`.
mat3 FrameAbout(vec3 axis)
{
    const float side = axis.z < 0.0 ? -1.0 : 1.0;
    const float a = -1.0 / (side + axis.z);
    const float b = axis.x * axis.y * a;
    return transpose(mat3(vec3(1.0 + side * axis.x * axis.x * a, side * b, -side * axis.x),
                          vec3(b, side + axis.y * axis.y * a, -axis.y), axis));
}

Sweep MakeSweep(Motion motion, Chain chain, float index, GridLine line)
{
    const vec2 fractions = vec2(index, index + 1.0) / chain.sweepCount;
    const vec3 turn = motion.endAxis - motion.startAxis;
    const vec3 firstAxis = normalize(motion.startAxis + fractions.x * turn);
    const vec3 lastAxis = normalize(motion.startAxis + fractions.y * turn);
    const vec3 axis = normalize(firstAxis + lastAxis);

    const vec3 path = motion.end - motion.start;
    const vec3 tip = motion.start + fractions.x * path + chain.pivot * (firstAxis - axis);
    const vec3 step = (fractions.y - fractions.x) * path + chain.pivot * (lastAxis - firstAxis);
    const float travel = length(step);

    const mat3 frame = FrameAbout(axis);
    return Sweep(frame * (vec3(line.origin) - tip), frame * AxisDirection(line.axis),
                 travel > 1.0e-6 ? frame * step / travel : vec3(1.0, 0.0, 0.0), travel);
}
