// A line in the profile plane against the closed outline of a tool, which need not be convex.

#include "ToolPass.glsl"

// A probe looks along the line moved to either side by its margin, and takes the margin off the ends of each span.
#define PROBE_COUNT 2

#include "Cutting.glsl"
#include "ProfileBlock.glsl"

uniform vec2 ToolOffset;    // The lower corner of the outline's box.
uniform vec2 ToolDimension; // Its size.

vec2 OutlineCorner(int corner)
{
    return (ToolOffset + ToolDimension * vec2(corner & 1, (corner >> 1) & 1)) * ToolScale;
}

Span ProbedPart(Span span, bool remove)
{
    return remove ? span : Grown(span, -kProbeMargin);
}

/// Takes a point of the profile plane to (t, d): its parameter along the line, and its distance to one side of it.
struct LineView
{
    mat2 turn;
    vec2 origin;
    float shift;
};

LineView ViewAlong(vec2 origin, vec2 direction, float shift)
{
    const float scale = inversesqrt(dot(direction, direction));
    const vec2 along = direction * scale;
    return LineView(transpose(mat2(along * scale, vec2(-along.y, along.x))), origin, shift);
}

vec2 Seen(LineView view, vec2 point)
{
    return view.turn * (point - view.origin) + vec2(0.0, view.shift);
}

/// Where the line crosses from a to b, as a span without length. A corner on the line counts as beyond it.
Span Crossing(vec2 a, vec2 b)
{
    const float t = mix(a.x, b.x, a.y / (a.y - b.y));
    return (a.y < 0.0) != (b.y < 0.0) ? Span(t, t) : kNoSpan;
}

/// Orders crossings (t, chord number), so that two at one point stay two.
bool Precedes(vec2 a, vec2 b)
{
    return a.x < b.x || (a.x == b.x && a.y < b.y);
}

/// Adds, within `window`, where the line is inside the outline as that moves by `step`. The outline covers what it
/// does at the start and what its chords pass over.
///
/// Each walk round the outline finds the next pair of crossings, so a line that crosses many teeth walks it many
/// times. Only the pairs within the window and the share of the line are looked for: the first walk counts the
/// crossings before them, whose parity says whether the line starts inside.
void AddOutlineSpans(LineView view, vec2 step, Span window, inout SpanSet spans)
{
    const vec2 kNone = vec2(3.0e38);
    const vec2 moved = view.turn * step;
    // What lies below the span set's start was carved in an earlier round.
    window = Intersection(window, Intersection(LineShareOf(), Span(spans.doneBelow, kFar)));
    bool sweepsChords = step != vec2(0.0);
    vec2 taken = vec2(max(window.lo, -kNone.x), -1.0);
    int crossingsBefore = 0;
    bool firstWalk = true;
    int crossingsLeft;
    do // Once for each pair of crossings.
    {
        vec2 entering = kNone;
        vec2 leaving = kNone;
        crossingsLeft = 0;

        const vec2 start = ProfileStart() * ToolScale;
        ChordWalk walk = ChordWalk(Edge(start, start, start, false), start, vec2(0.0), 0.0);
        vec2 b = Seen(view, start);
        float chord = 0.0;
        uint nextEntry = 0u;
        do
        {
            if (walk.chordsLeft == 0.0)
                walk = BeginChords(ReadEdge(nextEntry++, walk.at));
            StepChord(walk);
            const vec2 a = b;
            b = Seen(view, walk.at);

            const Span atStart = Crossing(a, b);
            const vec2 crossing = vec2(atStart.lo, chord++);
            crossingsBefore += int(firstWalk && !IsEmpty(atStart) && !Precedes(taken, crossing));
            if (!IsEmpty(atStart) && Precedes(taken, crossing))
            {
                ++crossingsLeft;
                leaving = Precedes(crossing, entering) ? entering : Precedes(crossing, leaving) ? crossing : leaving;
                entering = Precedes(crossing, entering) ? crossing : entering;
            }

            if (sweepsChords)
            {
                const Span ends = Hull(atStart, Crossing(a + moved, b + moved));
                AddSpan(spans, Intersection(window, Hull(Hull(ends, Crossing(a, a + moved)), Crossing(b, b + moved))));
            }
        } while ((walk.chordsLeft > 0.0 || nextEntry < profile.pointCount) && Spend(1u));

        // Inside where the window begins, the first crossing in it leaves the outline.
        const bool startsInside = (crossingsBefore & 1) != 0;
        crossingsBefore = 0;
        firstWalk = false;
        if (startsInside && crossingsLeft >= 1)
            AddSpan(spans, Intersection(window, Span(taken.x, entering.x)));
        else if (crossingsLeft >= 2)
            AddSpan(spans, Intersection(window, Span(entering.x, leaving.x)));
        taken = startsInside ? entering : leaving;
        crossingsLeft -= startsInside ? 1 : 2;
        sweepsChords = false;
    } while (crossingsLeft > 0 && taken.x < window.hi && !OutOfBudget());
}
