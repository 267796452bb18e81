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
    // Taken whole, up to the top of the tool, the sphere holds the foot of the cylinder, and only the top is a face.
    const Extent extent = CutterExtent();
    const Slab flank = CylinderSlab(Span(extent.radius, extent.heights.hi), extent.radius, erosion);
    const Slab ball = SphereSlab(Span(-1.0, extent.heights.hi), extent.radius, extent.radius, erosion);
    const Span top = ShadowInside(FaceTrace(sweep, flank.heights.hi), flank);
    AddSpan(spans, Hull(Hull(SweptWall(sweep, ball), SweptWall(sweep, flank)), top));
}
