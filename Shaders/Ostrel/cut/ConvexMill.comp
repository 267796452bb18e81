#version 430
// Mills with a revolved cutter whose profile is convex: drills, tapers, chamfer and barrel mills.

#include "ProfileMill.glsl"
#include "ProfileSlabs.glsl"

void SweepCutter(Sweep sweep, Span heights, float erosion, inout SpanSet spans)
{
    AddSpan(spans, SweptConvexProfile(sweep, profile.sideCount, heights, erosion));
}
