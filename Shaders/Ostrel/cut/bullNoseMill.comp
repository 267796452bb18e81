#version 430
// Mills with a bull-nose end mill: a flat bottom, a rounded corner and a cylinder.

#include "RevolvedMill.glsl"

#include "ProfileSlabs.glsl"

uniform float ToolLength;
uniform float BaseRadius;
uniform float PipeRadius; // Of the corner.

Extent CutterExtent()
{
    return Extent(Span(0.0, ToolLength * ToolScale), (BaseRadius + PipeRadius) * ToolScale);
}

vec2 ProfileStart()
{
    return vec2(BaseRadius, 0.0);
}

vec4 ProfileEntry(uint index)
{
    const float radius = BaseRadius + PipeRadius;
    return index == 0u ? vec4(radius, PipeRadius, BaseRadius, PipeRadius) : vec4(radius, ToolLength, kNoCentre);
}

void SweepCutter(Sweep sweep, Span heights, float erosion, inout SpanSet spans)
{
    AddSpan(spans, SweptConvexProfile(sweep, 2u, heights, erosion));
}
