// What the kernels of revolved cutters with a profile block share.

// A profile is revolved about its own axis, which may lean from the tool's axis towards its side.
#define CUTTER_REVOLVE_AXIS
uniform vec2 ToolRevolveAxis; // A unit vector in the profile plane.

#include "ToolPass.glsl"

#include "ProfileBlock.glsl"
#include "RevolvedMill.glsl"

uniform float ToolOffset;
uniform float ToolLength;
uniform float ToolWidestRadius;

Extent CutterExtent()
{
    return Extent(Span(ToolOffset * ToolScale, ToolLength * ToolScale), ToolWidestRadius * ToolScale);
}
