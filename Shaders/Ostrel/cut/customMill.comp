#version 430
// Mills with any open revolved profile: T-slot, dovetail, lollipop, thread and form cutters. A line may meet the
// sweep several times.
//
// A line along the axis of a toothed cutter meets a span for each tooth, and the span set holds four at a time, so the
// line is gone through once for every four teeth. A software renderer ends an invocation after 65,535 loop iterations
// in all, which walking the whole chain and the whole profile in each round would pass. So each round takes a window
// of the line that a few teeth fill, and walks only the entries that the window's heights need, which it finds by
// halving the profile's running heights. And where even that is too much, the line is shared between several
// dispatches, each of which takes a part of it.
// Carving is idempotent and its order does not matter, and every span that is carved is a union of whole spans of
// slabs and rings, so the pieces that rounds and parts leave remove what one walk of the line would have removed; only
// a gap finer than the seam gap that a window's edge parts is not closed.
//
// Each chord stands for the slab between it and the axis, which is the solid itself wherever nothing of the profile
// lies under the chord. A hooked tooth is where something does: its side rises, its hook falls back in below the
// crest, and between the hook and the axis lies a hollow that a slab would fill and a tilted move would then cut
// into. Above the hook's tip the tooth is the ring between the side and the hook, over each chord of the hook the ring
// whose hole is the cone under that chord, and its sweep is exact: the sweep of a union is the union of the sweeps.

#define CUTTER_SWEEPS_CHAIN
#include "ProfileMill.glsl"
#include "ProfileSlabs.glsl"
#include "RingSweep.glsl"

// The heights of the tool, in cells, that a window of the line passes; 0 when the whole line is one window, as for a
// profile that leaves few spans on a line. C++ twin: LineWorkOf.
uniform float SpanWindow;
uniform uint ProfileRises; // 1 when the profile's heights only rise, so that a window's walk may pass over chords.
uniform uint LinePart;  // Of LineParts, into which the line within its material is cut.
uniform uint LineParts;
uniform uint RunFirstElement; // The moves that end at or before it may be another tool's.

// For each entry of the profile, in the tool's units: in x the greatest height of the profile up to the entry's end,
// in y the least from its start on. Both only rise from entry to entry. C++ twin: MakeProfileHeights.
layout(std140, binding = 11) uniform ProfileHeights
{
    vec4 heightsOf[kProfileCapacity];
}
profileHeights;

// A window of a line that is all but square to the axis passes few heights anyway.
const float kLeastSlope = 1.0 / 1024.0;

// The steps of a turning move, or the feeds of a hooked profile, before an element's own that it sweeps too. C++
// twin: kStepsJoined.
const uint kStepsJoined = 2u;

bool Rises(SlabOutline slab)
{
    return !slab.onSphere && slab.to.y - slab.from.y >= kLeastRise;
}

// The chords of a tooth's side that the walk holds at most; a side of more leaves its lowest to stand for their slabs.
// Each is written out, not looped over: a driver that caps an invocation's loop passes counts every loop, once for
// each chord of every tooth on every round of a line.
const uint kSideChords = 2u;

/// The part of a hooked tooth over the heights of one chord of its hook and one chord of its side: the ring between
/// the two. The hole under a chord is a cone's frustum, which is convex, as SweepRing asks; and it lies within the
/// side, for both ends of the chord do and the part of the tooth inside its side is convex (see `Bends`).
void SweepHookChord(Sweep sweep, SlabOutline side, SlabOutline chord, float erosion, inout SpanSet spans)
{
    Slab ring = ConeSlab(side.from, side.to, erosion);
    ring.heights = Intersection(ring.heights, SpanBetween(chord.to.y, chord.from.y));
    if (!IsEmpty(ring.heights))
        SweepRing(sweep, ring, ConeSlab(chord.to, chord.from, -erosion), spans);
}

/// The part of a hooked tooth below its hook's tip along one chord of its side, where it is solid to the axis.
void SweepBelowHook(Sweep sweep, SlabOutline side, float tip, float erosion, inout SpanSet spans)
{
    Slab below = ConeSlab(side.from, side.to, erosion);
    below.heights = Intersection(below.heights, Span(-kFar, tip));
    if (!IsEmpty(below.heights))
        AddSpan(spans, SweptSpan(sweep, below));
}

/// What the walk of a profile keeps of the chords before the next one, to know a hooked tooth by. After a chord that
/// is not part of a hook and does not rise, it is the same whatever came before that chord; after `kSideChords` that
/// rise, the same whatever came before them.
struct Teeth
{
    // The last chords that rose one after another, the upper bending up from the lower; or the side of the hook that
    // the walk is in. A side of one chord is `lower` alone, and `upper` counts only while `bent`.
    SlabOutline lower;
    SlabOutline upper;
    bool bent;
    SlabOutline last; // The last chord.
    bool sidePending; // The last chord rose and the side is not swept yet: it may be the side of a hooked tooth.
    bool inHook;      // The last chord fell inside the side, whose part below it is not swept yet.
    bool metHook;
};

Teeth NoTeeth()
{
    const SlabOutline none = SlabOutline(vec2(0.0), vec2(0.0), false, 0.0);
    return Teeth(none, none, false, none, false, false, false);
}

/// Whether `chord`, which rises from the end of `below`, bends up from it, as a side does that bends on its way up:
/// no further out for each unit of height. The part of a tooth inside such a side is convex.
bool Bends(SlabOutline below, SlabOutline chord)
{
    const vec2 lower = below.to - below.from;
    const vec2 upper = chord.to - chord.from;
    return chord.from == below.to && upper.x * lower.y <= lower.x * upper.y;
}

/// Whether `chord` goes on with the side the walk holds, rather than begin one.
bool ExtendsSide(Teeth teeth, SlabOutline chord)
{
    return teeth.sidePending && Rises(chord) && Bends(teeth.last, chord);
}

/// Whether `chord`, which starts at the end of the last, falls back in to a point inside the side and above its root.
bool FallsInside(Teeth teeth, SlabOutline chord)
{
    if (chord.onSphere || chord.from != teeth.last.to || chord.from.y - chord.to.y < kLeastRise ||
        chord.to.y < teeth.lower.from.y)
        return false;
    // The side's chord over the tip's height.
    const SlabOutline at = teeth.bent && chord.to.y > teeth.upper.from.y ? teeth.upper : teeth.lower;
    const float along = (chord.to.y - at.from.y) / (at.to.y - at.from.y);
    return mix(at.from.x, at.to.x, along) > chord.to.x;
}

/// Whether `slab`, the chord after the last, is part of the hook of the tooth whose side the walk holds.
bool Hooks(Teeth teeth, SlabOutline slab)
{
    return (teeth.sidePending || teeth.inHook) && FallsInside(teeth, slab);
}

void SweepSide(Sweep sweep, Teeth teeth, float erosion, inout SpanSet spans)
{
    AddSpan(spans, SweptSpan(sweep, MakeSlab(teeth.lower, erosion)));
    if (teeth.bent)
        AddSpan(spans, SweptSpan(sweep, MakeSlab(teeth.upper, erosion)));
}

void SweepSideBelowHook(Sweep sweep, Teeth teeth, float erosion, inout SpanSet spans)
{
    SweepBelowHook(sweep, teeth.lower, teeth.last.to.y, erosion, spans);
    if (teeth.bent)
        SweepBelowHook(sweep, teeth.upper, teeth.last.to.y, erosion, spans);
}

void SweepHook(Sweep sweep, Teeth teeth, SlabOutline chord, float erosion, inout SpanSet spans)
{
    SweepHookChord(sweep, teeth.lower, chord, erosion, spans);
    if (teeth.bent)
        SweepHookChord(sweep, teeth.upper, chord, erosion, spans);
}

/// Adds `chord` to the top of the side; a side that is full first sweeps its lowest chord as its slab.
void ExtendSide(Sweep sweep, SlabOutline chord, float erosion, inout Teeth teeth, inout SpanSet spans)
{
    if (teeth.bent)
    {
        AddSpan(spans, SweptSpan(sweep, MakeSlab(teeth.lower, erosion)));
        teeth.lower = teeth.upper;
    }
    teeth.upper = chord;
    teeth.bent = true;
}

/// Sweeps what the chords up to `slab` leave swept, and keeps `slab` in mind.
void SweepToothChord(Sweep sweep, SlabOutline slab, float erosion, inout Teeth teeth, inout SpanSet spans)
{
    const bool hooked = Hooks(teeth, slab);
    const bool extends = !hooked && ExtendsSide(teeth, slab);
    if (hooked)
        SweepHook(sweep, teeth, slab, erosion, spans);
    else if (teeth.inHook)
        SweepSideBelowHook(sweep, teeth, erosion, spans);
    else if (teeth.sidePending && !extends)
        SweepSide(sweep, teeth, erosion, spans);
    if (!hooked && !Rises(slab))
        AddSpan(spans, SweptSpan(sweep, MakeSlab(slab, erosion)));
    teeth.inHook = hooked;
    teeth.sidePending = !hooked && Rises(slab);
    if (extends)
        ExtendSide(sweep, slab, erosion, teeth, spans);
    else if (teeth.sidePending)
    {
        teeth.lower = slab;
        teeth.bent = false;
    }
    teeth.last = slab;
    teeth.metHook = teeth.metHook || hooked;
}

/// Sweeps what the walk's last chords leave pending, as the chord after them would if it were no part of a hook.
void SweepPendingTooth(Sweep sweep, Teeth teeth, float erosion, inout SpanSet spans)
{
    if (teeth.inHook)
        SweepSideBelowHook(sweep, teeth, erosion, spans);
    else if (teeth.sidePending)
        SweepSide(sweep, teeth, erosion, spans);
}

/// Each chord stands for the slab between it and the axis, but in a hooked tooth, whose side rises and whose hook
/// then falls back in, in one chord or several, to a tip inside the side: there the side stands for its slab below
/// the tip and, over the heights of each chord of the hook, for the ring between the two, and the hook for nothing
/// more. The sweep of a union is the union of the sweeps. True when the walk met a hooked tooth.
bool SweepCutter(Sweep sweep, Span heights, float erosion, inout SpanSet spans)
{
    SlabWalk walk = BeginSlabs(profile.sideCount, heights);
    Teeth teeth = NoTeeth();
    do
        SweepToothChord(sweep, NextSlab(walk), erosion, teeth, spans);
    while (HasSlabs(walk));
    SweepPendingTooth(sweep, teeth, erosion, spans);
    return teeth.metHook;
}

/// The first entry whose greatest height up to its end reaches `lo`, found by halving; the last if none does.
uint FirstEntryReaching(float lo)
{
    uint first = 0u;
    uint end = profile.sideCount - 1u;
    while (first < end)
    {
        const uint middle = (first + end) / 2u;
        if (profileHeights.heightsOf[middle].x * ToolScale < lo)
            first = middle + 1u;
        else
            end = middle;
    }
    return first;
}

/// The first entry from whose start on the profile lies wholly above `hi`, found by halving; the count if none does.
uint FirstEntryAbove(float hi)
{
    uint first = 0u;
    uint end = profile.sideCount;
    while (first < end)
    {
        const uint middle = (first + end) / 2u;
        if (profileHeights.heightsOf[middle].y * ToolScale <= hi)
            first = middle + 1u;
        else
            end = middle;
    }
    return first;
}

/// Whether the first chord of the entry, which is not the first, may fall back inside a side before it, as a hook.
bool MayBeginInHook(uint index)
{
    const vec2 from = ProfileEntry(index - 1u).xy * ToolScale;
    const Edge edge = ReadEdge(index, from);
    const bool onSphere = edge.isArc && abs(edge.centre.x) < 0.5 * kArcTolerance;
    return !onSphere && from.y - ChordEnd(BeginChords(edge)).y >= kLeastRise;
}

/// Whether the last chord of the entry may rise: an arc's may.
bool MayEndRising(uint index)
{
    const vec2 from = index == 0u ? ProfileStart() * ToolScale : ProfileEntry(index - 1u).xy * ToolScale;
    const Edge edge = ReadEdge(index, from);
    return edge.isArc || edge.to.y - edge.from.y >= kLeastRise;
}

/// The walk of a profile that does not only rise, over the entries that a window of heights needs: those from the
/// first that reaches the heights to the last before the profile lies wholly above them; every chord outside them
/// lies wholly below the heights or above them. A chord is known for part of a hook by the chords before it, so the
/// walk passes over none, and it begins where a walk of the whole profile holds what it holds there: going back from
/// the first entry through any that may begin in a hook, and through as many of the side's chords as the walk holds,
/// so that it sees them too. And it ends where the whole walk would sweep what it holds: past the last entry, it goes
/// on through the chords of a hook and as many of the side's chords as the walk holds, above the heights, and stops
/// at the first chord that is neither. So every span it adds is one that the whole walk adds.
void SweepToothedWindow(Sweep sweep, Span heights, float erosion, inout SpanSet spans)
{
    uint first = FirstEntryReaching(heights.lo);
    uint sideBack = 0u;
    bool goBack = true;
    while (first > 0u && goBack && Spend(1u))
    {
        if (MayBeginInHook(first))
            --first;
        else if (sideBack < kSideChords && MayEndRising(first - 1u))
        {
            ++sideBack;
            --first;
        }
        else
            goBack = false;
    }
    const uint end = FirstEntryAbove(heights.hi);

    SlabWalk walk = BeginSlabs(profile.sideCount, Span(-kFar, kFar));
    if (first > 0u)
    {
        walk.nextEntry = first;
        walk.chords.at = ProfileEntry(first - 1u).xy * ToolScale;
    }
    Teeth teeth = NoTeeth();
    uint sidePast = 0u;
    do
    {
        // The entry of the next chord.
        const bool past = (walk.chords.chordsLeft == 0.0 ? walk.nextEntry : walk.nextEntry - 1u) >= end;
        const SlabOutline slab = NextSlab(walk);
        if (past && !Hooks(teeth, slab))
        {
            // Once the side holds only chords above the heights, what it gives the window is swept already.
            if (!ExtendsSide(teeth, slab) || sidePast == kSideChords)
                break;
            ++sidePast;
        }
        SweepToothChord(sweep, slab, erosion, teeth, spans);
    } while (HasSlabs(walk));
    SweepPendingTooth(sweep, teeth, erosion, spans);
}

/// The walk of a rising profile from the first entry that reaches the heights, found by halving.
SlabWalk BeginRisingSlabs(Span heights)
{
    uint first = 0u;
    uint end = profile.sideCount - 1u;
    while (first < end)
    {
        const uint middle = (first + end) / 2u;
        if (ProfileEntry(middle).y * ToolScale < heights.lo)
            first = middle + 1u;
        else
            end = middle;
    }
    SlabWalk walk = BeginSlabs(profile.sideCount, heights);
    const vec2 from = first == 0u ? walk.chords.at : ProfileEntry(first - 1u).xy * ToolScale;
    walk.nextEntry = first;
    walk.chords.at = from;
    return walk;
}

void SweepRisingCutter(Sweep sweep, Span heights, float erosion, inout SpanSet spans)
{
    SlabWalk walk = BeginRisingSlabs(heights);
    do
    {
        AddSpan(spans, SweptSpan(sweep, MakeSlab(NextSlab(walk), erosion)));
        EndAboveHeights(walk);
    } while (HasSlabs(walk));
}

/// Adds the spans that the chain leaves in the window of the line.
void SweepWindow(Motion motion, Chain chain, Span window, float erosion, inout SpanSet spans)
{
    const vec2 piece = PieceOf(chain.sweepCount);
    for (float index = piece.x; index < piece.y && !OutOfBudget(); ++index)
    {
        // A cell more of heights takes in what the erosion of a probe adds to a slab.
        const Sweep sweep = MakeSweep(motion, chain, index, g_line);
        const Span heights = Grown(HeightsPassed(sweep, window), 1.0);
        if (ProfileRises != 0u)
            SweepRisingCutter(sweep, heights, erosion, spans);
        else
            SweepToothedWindow(sweep, heights, erosion, spans);
    }
}

/// The part of the line's material that this dispatch takes.
Span PartOfLine()
{
    const float length = (g_material.hi - g_material.lo) / float(LineParts);
    const float lo = g_material.lo + float(LinePart) * length;
    return Span(lo, LinePart + 1u == LineParts ? g_material.hi : lo + length);
}

/// Adds the spans of the sweeps of a move's chain that this dispatch takes. True when the profile met a hooked tooth.
bool SweepMove(Motion motion, Chain chain, float erosion, inout SpanSet spans)
{
    bool metHook = false;
    const vec2 piece = PieceOf(chain.sweepCount);
    for (float index = piece.x; index < piece.y && !OutOfBudget(); ++index)
    {
        const Sweep sweep = MakeSweep(motion, chain, index, g_line);
        metHook = SweepCutter(sweep, HeightsPassed(sweep, g_material), erosion, spans) || metHook;
    }
    return metHook;
}

/// The move `back` steps before the element's, when it is a feed of the same run, and where `turning` asks, one whose
/// axis turns.
bool EarlierFeed(uint back, bool turning, out Motion motion)
{
    if (g_element <= RunFirstElement + back)
        return false;
    const Move move = InGrid(WholeMove(g_element - back));
    motion = MakeMotion(move);
    return ElementType(move.code) == kElementFeed && (!turning || motion.startAxis != motion.endAxis);
}

void SweepChain(float erosion, inout SpanSet spans)
{
    if (SpanWindow == 0.0)
    {
        // A hooked tooth leaves the hollow under its hook, so that where a line crosses the track of the tooth's ring
        // at a slant, each move may cut it in a piece that holds no grid point. Such a piece moves the crossing of an
        // edge only where it begins in material, for an edge holds one crossing: beyond a grid point that the piece
        // of another move took, it would be lost. So a feed of a hooked profile sweeps the feeds of its run before
        // it too, and their spans join.
        Motion motion;
        if (SweepMove(g_motion, g_chain, erosion, spans) && ElementType(g_code) == kElementFeed)
            for (uint back = 1u; back <= kStepsJoined && EarlierFeed(back, false, motion); ++back)
                SweepMove(motion, PlanChain(motion, CutterExtent(), g_line, g_withinBox), erosion, spans);
        return;
    }

    // The round takes the window that begins where the last one ended, or where the span set ran out of room. Every
    // slab that holds a point of the window passes its heights, and so each is seen in the round of some window.
    const Span part = PartOfLine();
    const vec3 axis = normalize(g_motion.startAxis + g_motion.endAxis);
    const float start = max(part.lo, spans.doneBelow);
    const float length = SpanWindow / max(abs(Along(axis, g_line.axis)), kLeastSlope);
    const Span window = Span(start, min(start + length, part.hi));
    spans.droppedFrom = window.hi < part.hi ? window.hi : kFar;

    SweepWindow(g_motion, g_chain, window, erosion, spans);

    // A turning move comes in steps of a degree and a half. Where a tooth's track runs through several, each leaves a
    // piece of it, and a piece that falls within a cell beyond the crossing that another left would be lost, for an
    // edge of the grid holds one crossing. So a step of a feed sweeps the steps of its run before it too, and their
    // spans join; and a feed of a profile that does not only rise, which may have hooked teeth, the feeds of its run
    // before it, for the reason that the whole line gives above.
    const bool rises = ProfileRises != 0u;
    Motion motion;
    if (ElementType(g_code) == kElementFeed && (!rises || g_motion.startAxis != g_motion.endAxis))
        for (uint back = 1u; back <= kStepsJoined && EarlierFeed(back, rises, motion); ++back)
            SweepWindow(motion, PlanChain(motion, CutterExtent(), g_line, g_withinBox), window, erosion, spans);

    // What begins beyond the part is another dispatch's.
    if (spans.droppedFrom >= part.hi)
        spans.droppedFrom = kFar;
}
