// An open revolved profile as a stack of convex slabs: each chord stands for all that lies between it and the axis.

#include "SlabSweep.glsl"
#include "ToolProfile.glsl"

struct SlabWalk
{
    Span heights; // Slabs that lie wholly outside these are passed over.
    uint nextEntry;
    uint entryCount;
    ChordWalk chords;
    bool onSphere;
};

/// One slab of the walk, as the chord or spherical arc that bounds it.
struct SlabOutline
{
    vec2 from;
    vec2 to;
    bool onSphere;
    float centre;
};

SlabWalk BeginSlabs(uint entryCount, Span heights)
{
    const vec2 start = ProfileStart() * ToolScale;
    return SlabWalk(heights, 0u, entryCount, ChordWalk(Edge(start, start, start, false), start, vec2(0.0), 0.0), false);
}

bool PassesHeights(vec2 from, vec2 to, Span heights)
{
    return from.y != to.y && !IsEmpty(Intersection(SpanBetween(from.y, to.y), heights));
}

bool MayPassHeights(Edge edge, Span heights)
{
    // An arc whose ends lie on either side of its centre reaches beyond them, by at most half its chord.
    const bool turnsBack = edge.isArc && (edge.from.x - edge.centre.x) * (edge.to.x - edge.centre.x) < 0.0;
    const float overshoot = turnsBack ? 0.5 * (abs(edge.to.x - edge.from.x) + abs(edge.to.y - edge.from.y)) : 0.0;
    return !IsEmpty(Intersection(Grown(SpanBetween(edge.from.y, edge.to.y), overshoot), heights)) &&
           (turnsBack || edge.from.y != edge.to.y);
}

void BeginNextEntry(inout SlabWalk walk)
{
    vec2 from = walk.chords.at;
    for (; walk.nextEntry + 1u < walk.entryCount && Spend(1u); ++walk.nextEntry)
    {
        const Edge passed = ReadEdge(walk.nextEntry, from);
        if (MayPassHeights(passed, walk.heights))
            break;
        from = passed.to;
    }
    Edge edge = ReadEdge(walk.nextEntry++, from);

    // An arc about a point of the axis bounds a sphere, which needs no chords.
    walk.onSphere = edge.isArc && abs(edge.centre.x) < 0.5 * kArcTolerance;
    edge.isArc = edge.isArc && !walk.onSphere;
    walk.chords = BeginChords(edge);
}

/// None are left once the loop budget is spent.
bool HasSlabs(SlabWalk walk)
{
    return (walk.chords.chordsLeft > 0.0 || walk.nextEntry < walk.entryCount) && Spend(1u);
}

/// The next slab that may reach the walk's heights. The walk must have slabs left.
SlabOutline NextSlab(inout SlabWalk walk)
{
    if (walk.chords.chordsLeft == 0.0)
        BeginNextEntry(walk);

    while (walk.chords.chordsLeft > 1.0 && !PassesHeights(walk.chords.at, ChordEnd(walk.chords), walk.heights) &&
           Spend(1u))
        StepChord(walk.chords);

    const vec2 from = walk.chords.at;
    StepChord(walk.chords);
    return SlabOutline(from, walk.chords.at, walk.onSphere, walk.chords.edge.centre.y);
}

/// Ends the walk of a profile that only rises, once it has left the heights behind.
void EndAboveHeights(inout SlabWalk walk)
{
    if (walk.chords.at.y > walk.heights.hi)
    {
        walk.chords.chordsLeft = 0.0;
        walk.nextEntry = walk.entryCount;
    }
}

Slab MakeSlab(SlabOutline outline, float erosion)
{
    const float radius = distance(outline.to, vec2(0.0, outline.centre));
    return outline.onSphere ? SphereSlab(SpanBetween(outline.from.y, outline.to.y), outline.centre, radius, erosion)
                            : ConeSlab(outline.from, outline.to, erosion);
}

/// Where a line is inside the sweep of a convex profile, which leaves one span.
Span SweptConvexProfile(Sweep sweep, uint entryCount, Span heights, float erosion)
{
    Span span = kNoSpan;
    SlabWalk walk = BeginSlabs(entryCount, heights);
    do
    {
        span = Hull(span, SweptSpan(sweep, MakeSlab(NextSlab(walk), erosion)));
        EndAboveHeights(walk);
    } while (HasSlabs(walk));
    return span;
}
