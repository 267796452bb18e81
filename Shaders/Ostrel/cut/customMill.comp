#version 430
// Mills with any open revolved profile: T-slot, dovetail, lollipop, thread and form cutters. A line may meet the
// sweep several times.

#include "ProfileMill.glsl"
#include "ProfileSlabs.glsl"

void SweepCutter(Sweep sweep, Span heights, float erosion, inout SpanSet spans)
{
    SlabWalk walk = BeginSlabs(profile.sideCount, heights);
    do
        AddSpan(spans, SweptSpan(sweep, MakeSlab(NextSlab(walk), erosion)));
    while (HasSlabs(walk));
}
