// What the kernels of revolved cutters with a profile block share.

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
