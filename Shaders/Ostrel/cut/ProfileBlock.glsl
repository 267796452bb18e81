// The profile of a cutter that is none of the standard shapes.

#include "ToolProfile.glsl"

layout(std140, binding = 8) uniform ToolData
{
    uint sideCount;  // The entries of an open revolved profile, without its mirror image.
    uint pointCount; // Those of the closed outline.
    vec2 start;
    vec4 entries[kProfileCapacity];
}
profile;

#ifdef CUTTER_REVOLVE_AXIS
/// A point of the profile plane as (radius, height) about the revolve axis. C++ twin: GPUTool::RevolvedExtent.
vec2 AboutRevolveAxis(vec2 point)
{
    return vec2(point.x * ToolRevolveAxis.y - point.y * ToolRevolveAxis.x, dot(point, ToolRevolveAxis));
}
#else
vec2 AboutRevolveAxis(vec2 point)
{
    return point;
}
#endif

vec2 ProfileStart()
{
    return AboutRevolveAxis(profile.start);
}

vec4 ProfileEntry(uint index)
{
    const vec4 entry = profile.entries[index];
    const bool isArc = entry.w > 0.5 * kNoCentre.y;
    return vec4(AboutRevolveAxis(entry.xy), isArc ? AboutRevolveAxis(entry.zw) : entry.zw);
}
