// Reading a tool's profile, in cells. C++ twin: GPUTool::ToolDataUBO.
// The includer defines ProfileStart and ProfileEntry, or includes ProfileBlock.glsl.

#include "KernelLimits.glsl"

// Arcs are followed by chords that stray from them by no more than one step of the field.
const float kArcTolerance = 1.0 / 128.0;
const float kMostChords = 96.0;

/// In the tool's own units, as (radius, height).
vec2 ProfileStart();

/// The end point in xy, and in zw the centre if it is an arc.
vec4 ProfileEntry(uint index);

const vec2 kNoCentre = vec2(-2.0e6);

struct Edge
{
    vec2 from;
    vec2 to;
    vec2 centre;
    bool isArc; // The shorter way about the centre.
};

/// The entry of that index, which begins at `from`.
Edge ReadEdge(uint index, vec2 from)
{
    const vec4 entry = ProfileEntry(index);
    return Edge(from, entry.xy * ToolScale, entry.zw * ToolScale, entry.w > 0.5 * kNoCentre.y);
}

float Cross(vec2 a, vec2 b)
{
    return a.x * b.y - a.y * b.x;
}

/// The angle that one chord of an arc may span.
float ChordAngle(float radius)
{
    return sqrt(8.0 * kArcTolerance / max(radius, 1.0));
}

/// (cos, sin) of an angle of a few tenths at most.
vec2 SmallTurn(float angle)
{
    const float square = angle * angle;
    return vec2(1.0 - square * (0.5 - square * (1.0 / 24.0 - square / 720.0)),
                angle * (1.0 - square * (1.0 / 6.0 - square / 120.0)));
}

vec2 Turned(vec2 v, vec2 turn)
{
    return vec2(v.x * turn.x - v.y * turn.y, v.x * turn.y + v.y * turn.x);
}

/// Walks along an edge chord by chord; a straight edge is one chord.
struct ChordWalk
{
    Edge edge;
    vec2 at;
    vec2 turn;
    float chordsLeft;
};

ChordWalk BeginChords(Edge edge)
{
    const vec2 first = edge.from - edge.centre;
    const vec2 last = edge.to - edge.centre;
    const float sense = Cross(first, last);
    const float angle = edge.isArc ? atan(abs(sense), dot(first, last)) : 0.0;
    const float count = clamp(ceil(angle / ChordAngle(length(last))), 1.0, kMostChords);
    return ChordWalk(edge, edge.from, SmallTurn((sense > 0.0 ? angle : -angle) / count), count);
}

vec2 ChordEnd(ChordWalk walk)
{
    return walk.chordsLeft > 1.0 ? walk.edge.centre + Turned(walk.at - walk.edge.centre, walk.turn) : walk.edge.to;
}

void StepChord(inout ChordWalk walk)
{
    walk.at = ChordEnd(walk);
    walk.chordsLeft -= 1.0;
}
