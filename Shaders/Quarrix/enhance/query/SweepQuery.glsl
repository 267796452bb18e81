// Finds the points near one sweep, a work group at a time: first the cells that its box overlaps, then, in those, the
// points that the tool's rounded bounding cylinder comes near.
// The including kernel defines BIN_TABLE_BINDING, BOXES_BINDING and ELEMENTS_BINDING.

#include "NestedBinQuery.glsl"
#include "Sweep.glsl"
#include "SweepBox.glsl"

layout(std430, binding = 0) readonly buffer PointsBuffer { vec4 points[]; };
layout(std430, binding = BOXES_BINDING) readonly buffer BoxesBuffer { SweepBox boxes[]; };

uniform float ToolWidestRadius;
uniform float ToolCornerRadius; // The tool still fits its cylinder when the lower rim is rounded by this much.
uniform float ToolLength;
uniform float ToolOffset;
uniform vec2 ToolRevolveAxis; // The axis that the heights and radius above are about, as (side, axis) of the tool.
uniform float ExpandBoxesBy;
uniform uint ValidElementTypes;
uniform bool useBoundingPlanes; // Only a revolved tool has bounds beyond its box.

// A sweep whose cells hold more points takes them all, untested. C++ twin: RRQ::kCrowdedCutoff.
const uint kCrowdedCutoff = 262144u;

// The sweep with its axis held at the mean.
struct SweepBound
{
    vec3 start;
    vec3 move;
    vec3 axis;
    float sway;  // How far the true axis strays from that.
    float reach; // How far beyond the swept tool a point is near: the tolerance and what an arc bulges beyond its chord.
    vec3 boxMin;
    vec3 boxMax;
};

SweepBound bound;

// Tests the column against the two planes that the sides of the tool slide along.
bool MayTouchColumn(vec3 boxMin, vec3 boxMax)
{
    vec3 side = NormalizeOrZero(cross(bound.move, bound.axis));
    float reach = ToolWidestRadius + bound.sway * max(abs(ToolOffset), abs(ToolLength)) + bound.reach;
    precise float gap =
        abs(dot(0.5 * (boxMin + boxMax) - bound.start, side)) - dot(0.5 * (boxMax - boxMin), abs(side)) - reach;
    return !useBoundingPlanes || gap <= 0.0;
}

// The rounded cylinder is a smaller cylinder, its core, grown by the corner radius. Distance from it is convex along
// the move, so its tangent at any one place bounds it from below; the place is chosen near the closest approach.
bool IsNearSweep(vec3 point)
{
    // Most points of the cells that a box overlaps lie outside it, and the box is the cheap test.
    bool inBox = all(greaterThanEqual(point, bound.boxMin)) && all(lessThanEqual(point, bound.boxMax));
    if (!inBox || !useBoundingPlanes)
        return inBox;

    vec3 offset = point - bound.start;
    float coreBottom = ToolOffset + ToolCornerRadius;
    float coreTop = max(ToolLength, coreBottom);

    float rise = dot(bound.move, bound.axis);
    vec3 across = bound.move - rise * bound.axis;
    float t = clamp(dot(offset, across) / max(dot(across, across), 1e-20), 0.0, 1.0);
    vec3 onCore = clamp(dot(offset, bound.axis) - t * rise, coreBottom, coreTop) * bound.axis;
    t = clamp(dot(offset - onCore, bound.move) / max(dot(bound.move, bound.move), 1e-20), 0.0, 1.0);

    vec3 local = offset - t * bound.move;
    float height = dot(local, bound.axis);
    vec3 radial = local - height * bound.axis;
    float outward = max(1.0 - (ToolWidestRadius - ToolCornerRadius) / max(length(radial), 1e-20), 0.0);
    vec3 fromCore = outward * radial + (height - clamp(height, coreBottom, coreTop)) * bound.axis;

    float coreDistance = length(fromCore);
    float slope = -dot(fromCore, bound.move) / max(coreDistance, 1e-20);
    float swayed = bound.sway * (length(offset) + length(bound.move));
    precise float least = coreDistance + min(-t * slope, (1.0 - t) * slope) - ToolCornerRadius - swayed;
    return least <= bound.reach;
}

// Fills the shared point ranges; there are none unless the sweep is `wanted` and of a type that cuts.
void FindCellsOfSweep(bool wanted, uint element)
{
    element = wanted ? element : 0u;
    Sweep sweep = LoadSweepAbout(element, ToolRevolveAxis);
    SweepBox box = boxes[element];
    bound.start = sweep.start;
    bound.move = sweep.move;
    bound.axis = NormalizeOrZero(AxisAt(sweep, 0.0) + AxisAt(sweep, 1.0));
    bound.sway = distance(bound.axis, AxisAt(sweep, 0.0));
    bound.reach = ExpandBoxesBy + 0.25 * length(TrueBulge(element, sweep, ExpandBoxesBy));
    bound.boxMin = vec3(box.minX, box.minY, box.minZ) - bound.reach;
    bound.boxMax = vec3(box.maxX, box.maxY, box.maxZ) + bound.reach;
    FindPointRanges(wanted && HasElementType(ValidElementTypes, sweep.code), bound.boxMin, bound.boxMax);
}
