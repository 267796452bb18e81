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
void AddProfileSegments(inout OutlineQuery query, uint first, uint end, bool revolved)
{
    vec2 from = first == 0u ? tool.start : tool.segments[first - 1u].xy;
    for (uint i = first; i < end && Spend(1u); ++i)
    {
        vec4 segment = tool.segments[i];
        if (!isnan(segment.z))
            AddArc(query, from, segment.xy, segment.zw);
        else if (from != segment.xy && !(revolved && max(from.x, segment.x) < 1e-6))
            AddSegment(query, from, segment.xy);
        from = segment.xy;
    }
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

void AddChunk(inout OutlineQuery query, uint chunk, bool revolved)
{
    uint first = surfaceSegments.x + chunk * kSegmentsPerChunk;
    AddProfileSegments(query, first, min(first + kSegmentsPerChunk, surfaceSegments.y), revolved);
}

// The same as DistanceToOutline, in far fewer steps for a long outline: the run nearest to the point first, and then
// only the runs that come nearer than what it found. A shader may loop only so often.
OutlineDistance DistanceToLongOutline(vec2 point, bool revolved)
{
    if (surfaceChunkCount == 0u)
        return DistanceToOutline(point, revolved);

    uint nearestChunk = 0u;
    float nearestBox = kFar;
    for (uint chunk = 0u; chunk < surfaceChunkCount && Spend(1u); ++chunk)
    {
        float boxDistance = DistanceToChunk(point, chunk);
        if (boxDistance < nearestBox)
        {
            nearestBox = boxDistance;
            nearestChunk = chunk;
        }
    }

    OutlineQuery query = BeginOutline(point);
    AddChunk(query, nearestChunk, revolved);
    for (uint chunk = 0u; chunk < surfaceChunkCount && Spend(1u); ++chunk)
    {
        float nearest = min(abs(query.sideDistance), length(query.cornerOffset));
        if (chunk != nearestChunk && DistanceToChunk(point, chunk) <= nearest + kChunkMargin)
            AddChunk(query, chunk, revolved);
    }
    return EndProfileOutline(query);
}
