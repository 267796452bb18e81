// The outline of the tool in its own plane. C++ twins: Qrx::Tools::Tool::Profile and Qrx::Tools::ToolShape.

#include "Outline.glsl"

layout(std140, binding = 8) uniform Profile
{
    float offset;
    float height;
    float outerRadius;
    uint pointCount;
    vec2 start;
    vec2 extrusion; // A planar outline's extent along cross(axis, side); a single height when it has no thickness.
    vec4 segments[1020]; // End point, then arc centre or NaN. C++ twin: ToolProfileRecord::kMaxPoints.
    vec2 revolveAxis;    // The axis of a revolved profile's points, as (side, axis) of the tool's frame.
    vec2 unused;
} tool;

uniform uvec2 surfaceSegments; // The first and one past the last of the segments that bound the tool.
uniform float outlineSense;    // +1 when they run counter-clockwise, -1 when clockwise.

// A revolved outline may be closed along the axis, where it has no surface.
OutlineDistance DistanceToOutline(vec2 point, bool revolved)
{
    OutlineQuery query = BeginOutline(point);
    vec2 from = surfaceSegments.x == 0u ? tool.start : tool.segments[surfaceSegments.x - 1u].xy;
    for (uint i = surfaceSegments.x; i < surfaceSegments.y; ++i)
    {
        vec4 segment = tool.segments[i];
        if (!isnan(segment.z))
            AddArc(query, from, segment.xy, segment.zw);
        else if (from != segment.xy && !(revolved && max(from.x, segment.x) < 1e-6))
            AddSegment(query, from, segment.xy);
        from = segment.xy;
    }
    OutlineDistance outline = EndOutline(query);
    return OutlineDistance(outlineSense * outline.distance, outlineSense * outline.normal);
}
