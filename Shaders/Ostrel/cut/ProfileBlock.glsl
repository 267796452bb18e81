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

vec2 ProfileStart()
{
    return profile.start;
}

vec4 ProfileEntry(uint index)
{
    return profile.entries[index];
}
