// The outline of the tool in its own plane. C++ twins: Qrx::Tools::Tool::Profile and Qrx::Tools::ToolShape.

#include "KernelLimits.glsl"
#include "LoopBudget.glsl"
#include "Outline.glsl"

layout(std140, binding = 8) uniform Profile
{
    float offset;
    float height;
    float outerRadius;
    uint pointCount;
    vec2 start;
    vec2 extrusion; // A planar outline's extent along cross(axis, side); a single height when it has no thickness.
    vec4 segments[kProfileCapacity]; // End point, then arc centre or NaN.
    vec2 revolveAxis;    // The axis of a revolved profile's points, as (side, axis) of the tool's frame.
    vec2 unused;
} tool;

uniform uvec2 surfaceSegments; // The first and one past the last of the segments that bound the tool.
uniform float outlineSense;    // +1 when they run counter-clockwise, -1 when clockwise.

// A long outline is also given as runs of segments with their boxes, so that a point need only visit the runs near it.
// C++ twin: Qrx::Tools::ToolShape::surfaceChunks.
const uint kSegmentsPerChunk = 16u;
const uint kMostChunks = 64u;
uniform uint surfaceChunkCount; // 0 for an outline that is visited whole.
uniform vec4 surfaceChunks[kMostChunks]; // Lowest corner, then highest, of the box of each run.

// A run whose box is farther than the nearest piece found by more than this cannot hold a nearer piece, nor one that
// ends in the nearest corner.
const float kChunkMargin = 1e-4;

// A revolved outline may be closed along the axis, where it has no surface.
void AddProfileSegment(inout OutlineQuery query, uint i, bool revolved)
{
    vec2 from = i == 0u ? tool.start : tool.segments[i - 1u].xy;
    vec4 segment = tool.segments[i];
    if (!isnan(segment.z))
        AddArc(query, from, segment.xy, segment.zw);
    else if (from != segment.xy && !(revolved && max(from.x, segment.x) < 1e-6))
        AddSegment(query, from, segment.xy);
}

// A driver that caps the loops of an invocation counts every pass, the last one that only finds the loop done as well;
// so the loops here pay before they test.
void AddProfileSegments(inout OutlineQuery query, uint first, uint end, bool revolved)
{
    for (uint i = first; Spend(1u) && i < end; ++i)
        AddProfileSegment(query, i, revolved);
}

OutlineDistance EndProfileOutline(OutlineQuery query)
{
    OutlineDistance outline = EndOutline(query);
    return OutlineDistance(outlineSense * outline.distance, outlineSense * outline.normal);
}

OutlineDistance DistanceToOutline(vec2 point, bool revolved)
{
    OutlineQuery query = BeginOutline(point);
    AddProfileSegments(query, surfaceSegments.x, surfaceSegments.y, revolved);
    return EndProfileOutline(query);
}

float DistanceToChunk(vec2 point, uint chunk)
{
    vec4 box = surfaceChunks[chunk];
    return length(max(max(box.xy - point, point - box.zw), 0.0));
}

// The same as DistanceToOutline, in far fewer steps for a long outline: the run nearest to the point first, and then
// only the runs that come nearer than what it found; an outline given whole is one run. A shader may loop only so
// often, and a driver that runs both ways of every branch pays a pass for each loop on the way not taken. So there is
// no branch around these loops, and the second walk is one loop whose every pass either weighs a run or adds one of its
// segments: a loop of segments inside it would cost a pass for each run that it weighs, paid for nowhere.
OutlineDistance DistanceToLongOutline(vec2 point, bool revolved)
{
    uint nearestChunk = 0u;
    float nearestBox = kFar;
    for (uint chunk = 0u; Spend(1u) && chunk < surfaceChunkCount; ++chunk)
    {
        float boxDistance = DistanceToChunk(point, chunk);
        if (boxDistance < nearestBox)
        {
            nearestBox = boxDistance;
            nearestChunk = chunk;
        }
    }

    OutlineQuery query = BeginOutline(point);
    uint nearestFirst = surfaceSegments.x + nearestChunk * kSegmentsPerChunk;
    uint nearestEnd =
        surfaceChunkCount == 0u ? surfaceSegments.y : min(nearestFirst + kSegmentsPerChunk, surfaceSegments.y);
    AddProfileSegments(query, nearestFirst, nearestEnd, revolved);

    // The segments [segment, end) of the run being added; the next run to weigh.
    uint segment = 0u, end = 0u, chunk = 0u;
    while (Spend(1u) && (segment < end || chunk < surfaceChunkCount))
    {
        if (segment < end)
        {
            AddProfileSegment(query, segment++, revolved);
            continue;
        }
        float nearest = min(abs(query.sideDistance), length(query.cornerOffset));
        if (chunk != nearestChunk && DistanceToChunk(point, chunk) <= nearest + kChunkMargin)
        {
            segment = surfaceSegments.x + chunk * kSegmentsPerChunk;
            end = min(segment + kSegmentsPerChunk, surfaceSegments.y);
        }
        ++chunk;
    }
    return EndProfileOutline(query);
}
