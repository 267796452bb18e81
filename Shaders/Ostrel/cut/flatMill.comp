#version 430
// Mills with a flat end mill.

#include "RevolvedMill.glsl"

uniform float ToolLength;
uniform float ToolRadius;

Extent CutterExtent()
{
    return Extent(Span(0.0, ToolLength * ToolScale), ToolRadius * ToolScale);
}

void SweepCutter(Sweep sweep, Span heights, float erosion, inout SpanSet spans)
{
    const Extent extent = CutterExtent();
    AddSpan(spans, SweptSpan(sweep, CylinderSlab(extent.heights, extent.radius, erosion)));
}
