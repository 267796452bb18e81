#version 430
// Mills with a ball end mill: half a sphere under a cylinder.

#include "RevolvedMill.glsl"

uniform float ToolLength;
uniform float BallRadius;

Extent CutterExtent()
{
    return Extent(Span(0.0, ToolLength * ToolScale), BallRadius * ToolScale);
}

void SweepCutter(Sweep sweep, Span heights, float erosion, inout SpanSet spans)
{
    const Extent extent = CutterExtent();
    const Slab ball = SphereSlab(Span(0.0, extent.radius), extent.radius, extent.radius, erosion);
    const Slab flank = CylinderSlab(Span(extent.radius, extent.heights.hi), extent.radius, erosion);

    Span span = kNoSpan;
    bool atBall = heights.lo <= extent.radius;
    bool goesOn;
    do
    {
        span = Hull(span, SweptSpan(sweep, atBall ? ball : flank));
        goesOn = atBall && heights.hi >= extent.radius;
        atBall = false;
    } while (goesOn);
    AddSpan(spans, span);
}
