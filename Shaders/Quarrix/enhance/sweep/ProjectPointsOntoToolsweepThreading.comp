#version 430
// Projects candidate points onto the sweeps of a planar tool: prisms between its outline at either end of the move,
// and for an outline extruded to a thickness, the sweep of that prism.

layout(local_size_x = 32) in;

#include "Kernel.glsl"
#include "ProjectWorkUnit.glsl"

uniform uint ValidElementTypes;
uniform uvec2 linkSweeps; // The first and the last sweep of this tool.
uniform bool toolConvex;  // The outline turns one way only.
// Otherwise, convex pieces that lie within the outline, counter-clockwise, two slots to an entry: for each its number
// of corners, then its corners. C++ twins: Qrx::Tools::kMostPieceSlots and kMostPieceCorners.
const uint kMostPieceSlots = 128u;
const uint kMostPieceCorners = 16u;
uniform uint pieceSlots;
uniform vec4 pieces[kMostPieceSlots / 2u];

const uint kPlaneSearchSteps = 4u;
const float kChordFineness = 1024.0; // The chords of an arc stray from it by the tolerance over this.
const float kMostChords = 256.0;
const float kPoseSamples = 16.0;
const uint kPoseRefinements = 40u;
const float kRunOnTolerances = 3.0; // How far the pieces run on beyond a sweep that the next carries on.
const float kBendWindows = 2.0;     // The shorter chords of an arc that a piece is also swept along: halves.
// The loops of an invocation stop short after 65,535 turns: the pieces take no more than the budget over the
// candidates that one invocation takes (C++ twin: CandidateWork::kSlotsPerUnit over this kernel's group size), and
// the ways beyond a sweep's own chord are followed only while the pieces are small enough for all of them.
const uint kCandidatesPerInvocation = 4u;
const uint kPieceLoopBudget = 48000u;
const uint kWaysAlongPieces = 7u;

// The point in the tool's frame at t; z is its height over the tool's plane.
vec3 InToolFrame(Sweep sweep, vec3 point, float t)
{
    return (point - TipAt(sweep, t)) * FrameAt(sweep, t);
}

// Whether the sweep before or after this one carries the prism on, so that the face between them is none. The move
// that leads to an arc lies beyond the arc's header.
bool IsCarriedOn(uint element, int direction, float advance)
{
    uint neighbor = element + uint(direction);
    if (neighbor >= linkSweeps.x && neighbor <= linkSweeps.y && IsArcHeader(elements[neighbor].code))
        neighbor += uint(direction);
    if (neighbor < linkSweeps.x || neighbor > linkSweeps.y || (neighbor == finalSweep && finalSweepFraction <= 0.0))
        return false;
    Sweep sweep = LoadSweep(neighbor);
    return HasElementType(ValidElementTypes, sweep.code) && dot(sweep.move, FrameAt(sweep, 0.5)[2]) * advance > 0.0;
}

// The distance from the outline as seen along the drift, measured across it: the outline is squeezed by `squeeze`
// along `across`, the direction of the plane that the drift leans towards. Arcs become ellipses, which are followed
// by chords that stray from them by a small share of the tolerance.
OutlineDistance DistanceToSqueezedOutline(vec2 point, vec2 across, float squeeze)
{
    mat2 squeezing = mat2(1.0) - (1.0 - squeeze) * outerProduct(across, across);
    OutlineQuery query = BeginOutline(squeezing * point);
    vec2 from = surfaceSegments.x == 0u ? tool.start : tool.segments[surfaceSegments.x - 1u].xy;
    for (uint i = surfaceSegments.x; i < surfaceSegments.y; ++i)
    {
        vec4 segment = tool.segments[i];
        if (!isnan(segment.z))
        {
            vec2 spoke = from - segment.zw;
            vec2 end = segment.xy - segment.zw;
            float turn = Cross(spoke, end) > 0.0 ? 1.0 : -1.0;
            float angle = atan(abs(Cross(spoke, end)), dot(spoke, end));
            float chordAngle = sqrt(8.0 * maxError / kChordFineness / max(length(end), 1e-6));
            float chords = clamp(ceil(angle / chordAngle), 1.0, kMostChords);
            vec2 step = vec2(cos(turn * angle / chords), sin(turn * angle / chords));
            vec2 at = from;
            for (float k = 1.0; k <= chords; ++k)
            {
                spoke = vec2(spoke.x * step.x - spoke.y * step.y, spoke.x * step.y + spoke.y * step.x);
                vec2 next = k == chords ? segment.xy : segment.zw + spoke;
                AddSegment(query, squeezing * at, squeezing * next);
                at = next;
            }
        }
        else if (from != segment.xy)
            AddSegment(query, squeezing * from, squeezing * segment.xy);
        from = segment.xy;
    }
    OutlineDistance outline = EndOutline(query);
    return OutlineDistance(outlineSense * outline.distance, outlineSense * outline.normal);
}

// The distance from the face that the profile makes in the pose at t, whose outside is on the side `outward`: its
// plane, and beyond its outline its rim.
SweepDistance DistanceToFace(Sweep sweep, vec3 point, float t, float outward)
{
    vec3 local = InToolFrame(sweep, point, t);
    OutlineDistance outline = DistanceToOutline(local.xy, false);
    mat3 frame = FrameAt(sweep, t);
    if (outline.distance <= 0.0)
        return SweepDistance(outward * local.z, frame * vec3(0.0, 0.0, outward));
    vec3 offset = vec3(outline.distance * outline.normal, local.z);
    return SweepDistance(length(offset), frame * offset);
}

// Where the extruded prism lies along the normal of the tool's plane: the host extrudes the outline along
// cross(axis, side), which is the opposite of that normal.
vec2 PrismHeights()
{
    return -tool.extrusion.yx;
}

// The signed distance from the prism in the pose at t.
SweepDistance DistanceToPose(Sweep sweep, vec3 point, float t)
{
    vec3 local = InToolFrame(sweep, point, t);
    vec2 heights = PrismHeights();
    OutlineDistance outline = DistanceToOutline(local.xy, false);
    float above = local.z - heights.y;
    float below = heights.x - local.z;
    float across = max(above, below);
    vec3 acrossNormal = vec3(0.0, 0.0, above > below ? 1.0 : -1.0);
    mat3 frame = FrameAt(sweep, t);
    if (outline.distance <= 0.0 && across <= 0.0)
        return outline.distance > across ? SweepDistance(outline.distance, frame * vec3(outline.normal, 0.0))
                                         : SweepDistance(across, frame * acrossNormal);
    vec3 offset = vec3(max(outline.distance, 0.0) * outline.normal, 0.0) + max(across, 0.0) * acrossNormal;
    return SweepDistance(length(offset), frame * offset);
}

// The pose nearest to the point; within the prism it is the pose that holds the point deepest. The distance from a
// convex prism is convex along a straight move, so the coarse samples find the stretch that holds the least and the
// search narrows it down. That of an outline that turns both ways, or of a turning tool, may have a second dip
// beside: where the point passes close by an edge of a notch, just beyond the pose that holds it. The search may
// settle in that dip, outside the prism, so the best sample is kept where it is nearer or deeper.
SweepDistance DistanceToNearestPose(Sweep sweep, vec3 point, out float pose)
{
    float best = 0.0;
    float least = kFar;
    for (float k = 0.0; k <= kPoseSamples; ++k)
    {
        float distance = DistanceToPose(sweep, point, k / kPoseSamples).distance;
        if (distance < least)
        {
            least = distance;
            best = k / kPoseSamples;
        }
    }
    float low = max(best - 1.0 / kPoseSamples, 0.0);
    float high = min(best + 1.0 / kPoseSamples, 1.0);
    for (uint step = 0u; step < kPoseRefinements; ++step)
    {
        float third = (high - low) / 3.0;
        if (DistanceToPose(sweep, point, low + third).distance < DistanceToPose(sweep, point, high - third).distance)
            high -= third;
        else
            low += third;
    }
    pose = 0.5 * (low + high);
    SweepDistance searched = DistanceToPose(sweep, point, pose);
    if (least < searched.distance)
    {
        pose = best;
        return DistanceToPose(sweep, point, best);
    }
    return searched;
}

// How far the outline reaches along `direction`; an arc reaches furthest where its radius points that way.
float OutlineSupport(vec2 direction)
{
    vec2 from = tool.start;
    float reach = dot(from, direction);
    for (uint i = 0u; i < tool.pointCount; ++i)
    {
        vec4 segment = tool.segments[i];
        reach = max(reach, dot(segment.xy, direction));
        if (!isnan(segment.z))
        {
            vec2 spoke = from - segment.zw;
            vec2 end = segment.xy - segment.zw;
            float turn = Cross(spoke, end) > 0.0 ? 1.0 : -1.0;
            if (turn * Cross(spoke, direction) >= 0.0 && turn * Cross(direction, end) >= 0.0)
                reach = max(reach, dot(segment.zw, direction) + length(end) * length(direction));
        }
        from = segment.xy;
    }
    return reach;
}

// Raises `bound` to the plane of unit normal `normal` that bounds the sweep of a convex prism, moved by `move` from
// where it stands: no plane that holds the sweep on one side lies further from the point than its nearest face.
void AddBoundingPlane(vec3 local, vec3 move, vec3 normal, inout float bound, inout vec3 boundNormal)
{
    vec2 heights = PrismHeights();
    float support = OutlineSupport(normal.xy) + max(normal.z * heights.x, normal.z * heights.y) +
                    max(dot(normal, move), 0.0);
    float distance = dot(normal, local) - support;
    if (distance > bound)
    {
        bound = distance;
        boundNormal = normal;
    }
}

void AddBoundingPlanes(vec3 local, vec3 move, vec3 normal, inout float bound, inout vec3 boundNormal)
{
    if (dot(normal, normal) > 1e-12)
    {
        AddBoundingPlane(local, move, normalize(normal), bound, boundNormal);
        AddBoundingPlane(local, move, -normalize(normal), bound, boundNormal);
    }
}

// Within the sweep of a convex prism, the depth is the distance from the nearest of the planes of its faces: the faces
// of the prism where it stands and where it ends, and those that the edges of the prism span with the move. An arc's
// faces are curved; the one that is nearest has the normal that points from the arc's centre to the point as seen
// from the pose or along the move.
SweepDistance DepthInConvexPrismSweep(Sweep sweep, vec3 point)
{
    mat3 frame = FrameAt(sweep, 0.5);
    vec3 local = (point - TipAt(sweep, 0.0)) * frame;
    vec3 move = (TipAt(sweep, 1.0) - TipAt(sweep, 0.0)) * frame;
    vec2 heights = PrismHeights();
    float bound = -kFar;
    vec3 boundNormal = vec3(0.0, 0.0, 1.0);
    AddBoundingPlanes(local, move, vec3(0.0, 0.0, 1.0), bound, boundNormal);
    AddBoundingPlanes(local, move, cross(vec3(0.0, 0.0, 1.0), move), bound, boundNormal);
    vec2 from = tool.start;
    for (uint i = 0u; i < tool.pointCount; ++i)
    {
        vec4 segment = tool.segments[i];
        if (isnan(segment.z))
        {
            vec3 along = vec3(segment.xy - from, 0.0);
            AddBoundingPlanes(local, move, cross(along, vec3(0.0, 0.0, 1.0)), bound, boundNormal);
            AddBoundingPlanes(local, move, cross(along, move), bound, boundNormal);
        }
        else
        {
            for (int end = 0; end < 2; ++end)
            {
                vec2 spoke = local.xy - float(end) * move.xy - segment.zw;
                AddBoundingPlanes(local, move, vec3(spoke, 0.0), bound, boundNormal);
            }
            for (int face = 0; face < 2; ++face)
            {
                if (abs(move.z) < 1e-9)
                    break;
                vec3 seen = local - move * ((local.z - heights[face]) / move.z);
                vec2 spoke = seen.xy - segment.zw;
                AddBoundingPlanes(local, move, cross(vec3(-spoke.y, spoke.x, 0.0), move), bound, boundNormal);
            }
        }
        from = segment.xy;
    }
    return SweepDistance(bound, frame * boundNormal);
}

struct Piece
{
    vec2 corners[kMostPieceCorners];
    uint count;
};

vec2 PieceSlot(uint slot)
{
    vec4 pair = pieces[slot / 2u];
    return (slot & 1u) == 0u ? pair.xy : pair.zw;
}

// The piece whose count stands in `slot`; `slot` moves on to the next one.
Piece LoadPiece(inout uint slot)
{
    Piece piece;
    piece.count = min(uint(PieceSlot(slot).x), kMostPieceCorners);
    for (uint k = 0u; k < piece.count; ++k)
        piece.corners[k] = PieceSlot(min(slot + 1u + k, kMostPieceSlots - 1u));
    slot += 1u + piece.count;
    return piece;
}

// How far the poses that a piece is swept through may stray from those of its straight sweep: by a shift of up to
// `bend`, towards one side, and by the sum of shifts of up to each of `spread` either way. In the frame.
const uint kStraySpreads = 5u;

struct PieceStray
{
    vec3 bend;
    vec3 spread[kStraySpreads];
};

const PieceStray kNoStray =
    PieceStray(vec3(0.0), vec3[kStraySpreads](vec3(0.0), vec3(0.0), vec3(0.0), vec3(0.0), vec3(0.0)));

// How much nearer than the straight sweep's face of outward unit normal `normal` the faces of the poses may come.
float StrayAcross(PieceStray stray, vec3 normal)
{
    // Written out: the loops of an invocation are counted, and this runs for every plane.
    return max(-dot(normal, stray.bend), 0.0) + abs(dot(normal, stray.spread[0])) +
           abs(dot(normal, stray.spread[1])) + abs(dot(normal, stray.spread[2])) +
           abs(dot(normal, stray.spread[3])) + abs(dot(normal, stray.spread[4]));
}

// Raises `bound` to the plane of unit normal `normal` that bounds the sweep of the prism on a piece, as
// AddBoundingPlane does for the whole outline, for every pose that strays from it by `stray`: the plane that holds
// all of them on one side.
void AddPiecePlane(vec3 local, vec3 move, PieceStray stray, Piece piece, vec3 normal, inout float bound,
                   inout vec3 boundNormal)
{
    vec2 heights = PrismHeights();
    float reach = -kFar;
    for (uint k = 0u; k < piece.count; ++k)
        reach = max(reach, dot(piece.corners[k], normal.xy));
    float support = reach + max(normal.z * heights.x, normal.z * heights.y) + max(dot(normal, move), 0.0);
    float distance = dot(normal, local) - support + StrayAcross(stray, normal);
    if (distance > bound)
    {
        bound = distance;
        boundNormal = normal;
    }
}

void AddPiecePlanes(vec3 local, vec3 move, PieceStray stray, Piece piece, vec3 normal, inout float bound,
                    inout vec3 boundNormal)
{
    if (dot(normal, normal) > 1e-12)
    {
        AddPiecePlane(local, move, stray, piece, normalize(normal), bound, boundNormal);
        AddPiecePlane(local, move, stray, piece, -normalize(normal), bound, boundNormal);
    }
}

// The signed distance from the sweep of the prism on a convex piece, which is convex: the farthest of the planes of
// its faces, where it stands and where it ends, and those that its edges span with the move. With a bend, it is the
// distance from the part that this sweep shares with all its copies shifted by up to the bend, which the sweep along
// the parabola start + t move + t (1 - t) 4 bend holds: the (t, shift) at which the prism holds a point make up a
// convex set, which the parabola, rising from no shift to the full one and back, must cross.
float DistanceToPiecePrismSweep(vec3 local, vec3 move, PieceStray stray, Piece piece, out vec3 boundNormal)
{
    float bound = -kFar;
    boundNormal = vec3(0.0, 0.0, 1.0);
    AddPiecePlanes(local, move, stray, piece, vec3(0.0, 0.0, 1.0), bound, boundNormal);
    AddPiecePlanes(local, move, stray, piece, cross(vec3(0.0, 0.0, 1.0), move), bound, boundNormal);
    for (uint k = 0u; k < piece.count; ++k)
    {
        vec3 along = vec3(piece.corners[(k + 1u) % piece.count] - piece.corners[k], 0.0);
        AddPiecePlanes(local, move, stray, piece, cross(along, vec3(0.0, 0.0, 1.0)), bound, boundNormal);
        AddPiecePlanes(local, move, stray, piece, cross(along, move), bound, boundNormal);
    }
    return bound;
}

bool KeepsItsFrame(Sweep sweep)
{
    return dot(sweep.axisChange, sweep.axisChange) <= 1e-12 && dot(sweep.sideChange, sweep.sideChange) <= 1e-12;
}

// How far the poses of a sweep that runs on straight by `reach` beyond its end in `direction` stray from those of the
// sweep beside it, which carries the tool on in the same frame: by up to `turn` and up to `bend`, in the world. False
// when none does.
// The sweep before or after this one, when it carries the tool on in the same frame.
bool SweepBeside(uint element, int direction, Sweep sweep, out Sweep beside)
{
    uint neighbor = element + uint(direction);
    if (neighbor >= linkSweeps.x && neighbor <= linkSweeps.y && IsArcHeader(elements[neighbor].code))
        neighbor += uint(direction);
    if (neighbor < linkSweeps.x || neighbor > linkSweeps.y || (direction > 0 && element >= finalSweep))
        return false;
    beside = LoadTrueSweep(neighbor);
    return HasElementType(ValidElementTypes, beside.code) && KeepsItsFrame(beside) &&
           distance(beside.startAxis, sweep.startAxis) <= 1e-6 && distance(beside.startSide, sweep.startSide) <= 1e-6;
}

bool StrayOfRunOn(uint element, int direction, Sweep sweep, float reach, out vec3 turn, out vec3 bend)
{
    turn = vec3(0.0);
    bend = vec3(0.0);
    Sweep beside;
    if (!SweepBeside(element, direction, sweep, beside) || length(beside.move) < reach)
        return false;
    // Both run on from the same pose, this one along its chord and the one beside along its own, from which its arc
    // strays by its sagitta.
    turn = reach * (normalize(beside.move) - normalize(sweep.move));
    bend = 0.25 * beside.bulge;
    return true;
}

// The straight way from the middle of this sweep to the middle of the one beside, which carries the tool on in the
// same frame, and how far their path bends away from it, as a shift to one side; false unless the path stays in a
// plane and runs on along the way. The sweep along that way holds the point where the two meet, so the end of this
// one is no wall.
bool StraddlingWay(uint element, int direction, Sweep sweep, out vec3 from, out vec3 to, out vec3 bend)
{
    Sweep beside;
    from = TipAt(sweep, 0.5);
    bend = vec3(0.0);
    if (!SweepBeside(element, direction, sweep, beside))
        return false;
    to = TipAt(beside, 0.5);
    vec3 joint = direction > 0 ? TipAt(sweep, 1.0) : TipAt(beside, 1.0);
    vec3 way = to - from;
    if (dot(way, way) < 1e-12)
        return false;
    vec3 along = normalize(way);
    float first = dot(joint - from, along);
    vec3 offset = joint - from - first * along;
    if (first < 0.0 || dot(to - joint, along) < 0.0)
        return false;

    // Each half of a parabola strays from its own chord by a quarter of the sagitta, and both lie in one plane with
    // the way, or the shifts would not be to one side.
    float halfSagitta = max(length(sweep.bulge), length(beside.bulge)) / 16.0;
    vec3 side = length(offset) > 1e-6 ? normalize(offset) : NormalizeOrZero(sweep.bulge + beside.bulge);
    vec3 across = cross(along, side);
    if (abs(dot(sweep.bulge, across)) > 1e-4 * length(sweep.bulge) + 1e-9 ||
        abs(dot(beside.bulge, across)) > 1e-4 * length(beside.bulge) + 1e-9 ||
        (dot(side, side) == 0.0 && halfSagitta > 0.0))
        return false;
    bend = (length(offset) + halfSagitta) * side;
    return true;
}

// How many turns of their loops a piece of so many corners takes on one way.
uint PieceTurns(uint corners)
{
    return 1u + 4u * corners * corners + 6u * corners;
}

// The depth within the sweep of the pieces along the way from `from` to `to` in the frame, whose poses stray from the
// straight way by `stray`, where the deepest so far is `deepest`. The pieces are taken while `budget`, in turns of
// their loops, holds them; the rest are passed over, which leaves the deepest found so far.
SweepDistance DeepestInPieces(vec3 local, vec3 from, vec3 to, PieceStray stray, mat3 frame, SweepDistance deepest,
                              inout uint budget)
{
    for (uint slot = 0u; slot < min(pieceSlots, kMostPieceSlots);)
    {
        uint turns = PieceTurns(min(uint(PieceSlot(slot).x), kMostPieceCorners));
        if (turns > budget)
            break;
        budget -= turns;
        Piece piece = LoadPiece(slot);
        vec3 normal;
        float distance = DistanceToPiecePrismSweep(local - from, to - from, stray, piece, normal);
        if (distance < deepest.distance)
            deepest = SweepDistance(distance, frame * normal);
    }
    return deepest;
}

// How many turns of their loops the pieces take on one way.
uint PieceLoopTurns()
{
    uint turns = 0u;
    for (uint slot = 0u; slot < min(pieceSlots, kMostPieceSlots);)
    {
        uint corners = min(uint(PieceSlot(slot).x), kMostPieceCorners);
        turns += PieceTurns(corners);
        slot += 1u + corners;
    }
    return turns;
}

// Within the sweep of an outline that turns both ways, the depth is at least that within the sweep of any piece of
// it, and that of the piece which holds the nearest wall is the depth itself; the deepest single pose falls short of
// it by the walls that edges sweep. This only for a tool that does not turn. The pieces are swept along straight ways
// and measured against the planes that also bound those sweeps shifted as far as the path bends away from the way,
// so that a face across the bend, like a floor under an arc in its plane, loses nothing: along the chord of an arc,
// along its overlapping halves, and from its middle to that of the sweep beside, so that where the two meet is no
// wall. Where the sweep beside carries the tool on, the pieces also run on straight a little way, less the stray.
// The ways beyond the chord and the run-on are followed only while there is room for all of them; those two share
// what is left of the budget, the chord first, so that large pieces that fill every slot keep at least the deepest
// single pose.
SweepDistance DepthInPiecesSweep(Sweep sweep, uint element, vec3 point, SweepDistance deepest)
{
    if (pieceSlots == 0u || !KeepsItsFrame(sweep))
        return deepest;
    bool roomForAllWays = kCandidatesPerInvocation * kWaysAlongPieces * PieceLoopTurns() <= kPieceLoopBudget;
    uint budget = kPieceLoopBudget / kCandidatesPerInvocation;
    mat3 frame = FrameAt(sweep, 0.5);
    vec3 local = (point - TipAt(sweep, 0.0)) * frame;
    vec3 move = (TipAt(sweep, 1.0) - TipAt(sweep, 0.0)) * frame;
    vec3 bulge = sweep.bulge * frame;
    float sagitta = 0.25 * length(bulge);
    PieceStray stray = kNoStray;
    stray.bend = 0.25 * bulge;
    deepest = DeepestInPieces(local, vec3(0.0), move, stray, frame, deepest, budget);

    // A wall that faces out of the bend is measured against the chord; shorter chords, which overlap by half, stray
    // less from the arc.
    if (sagitta > 0.0 && roomForAllWays)
        for (float k = 0.0; k < 2.0 * kBendWindows - 1.0; ++k)
        {
            float first = k / (2.0 * kBendWindows), last = (k + 2.0) / (2.0 * kBendWindows);
            vec3 from = (TipAt(sweep, first) - TipAt(sweep, 0.0)) * frame;
            vec3 to = (TipAt(sweep, last) - TipAt(sweep, 0.0)) * frame;
            stray.bend = 0.25 * (last - first) * (last - first) * bulge;
            deepest = DeepestInPieces(local, from, to, stray, frame, deepest, budget);
        }

    // Where the sweep beside carries the tool on round a bend, across the place where they meet.
    for (int direction = -1; direction <= 1 && roomForAllWays; direction += 2)
    {
        vec3 from, to, bend;
        if (StraddlingWay(element, direction, sweep, from, to, bend))
        {
            stray.bend = bend * frame;
            deepest = DeepestInPieces(local, (from - TipAt(sweep, 0.0)) * frame, (to - TipAt(sweep, 0.0)) * frame,
                                      stray, frame, deepest, budget);
        }
    }

    float reach = kRunOnTolerances * maxError;
    vec3 turnBefore, bendBefore, turnAfter, bendAfter;
    bool before = StrayOfRunOn(element, -1, sweep, reach, turnBefore, bendBefore);
    bool after = StrayOfRunOn(element, 1, sweep, reach, turnAfter, bendAfter);
    if ((before || after) && length(move) > 0.0)
    {
        vec3 runOn = reach * normalize(move);
        vec3 from = before ? -runOn : vec3(0.0);
        vec3 to = after ? move + runOn : move;
        vec3 spread[kStraySpreads] = vec3[kStraySpreads](0.25 * bulge, turnBefore * frame, bendBefore * frame,
                                                         turnAfter * frame, bendAfter * frame);
        deepest = DeepestInPieces(local, from, to, PieceStray(vec3(0.0), spread), frame, deepest, budget);
    }
    return deepest;
}

// Within the sweep of an outline that turns both ways on a tool that turns, as the tool sees it: there the point runs
// along a curve, and it lies in the sweep where that curve passes through the prism. Near the pose that holds it
// deepest, the curve is followed by straight ways, each swept by the pieces against the planes that also hold the
// curve's bend from it. A ball about the point turns with the tool by as much as the tool turns over a way, so a
// depth found so is the true one at most stretched by that turn.
SweepDistance DepthInTurningPiecesSweep(Sweep sweep, vec3 point, float deepestPose, SweepDistance deepest)
{
    if (pieceSlots == 0u || kCandidatesPerInvocation * kWaysAlongPieces * PieceLoopTurns() > kPieceLoopBudget)
        return deepest;
    float before = max(deepestPose - 1e-3, 0.0), after = min(deepestPose + 1e-3, 1.0);
    float speed = distance(InToolFrame(sweep, point, after), InToolFrame(sweep, point, before)) / (after - before);
    if (!(speed > 0.0))
        return deepest;
    float reach = kRunOnTolerances * maxError / speed;
    mat3 frame = FrameAt(sweep, deepestPose);
    for (float k = -1.0; k <= 1.0; ++k)
    {
        float first = clamp(deepestPose + (k - 1.0) * reach, 0.0, 1.0);
        float last = clamp(deepestPose + (k + 1.0) * reach, 0.0, 1.0);
        vec3 start = InToolFrame(sweep, point, first);
        vec3 end = InToolFrame(sweep, point, last);
        vec3 middle = InToolFrame(sweep, point, 0.5 * (first + last));
        mat3 turning = FrameAt(sweep, last) - FrameAt(sweep, first);
        float stretch = 1.0 + length(turning[0]) + length(turning[1]) + length(turning[2]);
        PieceStray stray = kNoStray;
        stray.bend = 0.5 * (start + end) - middle;
        for (uint slot = 0u; slot < min(pieceSlots, kMostPieceSlots);)
        {
            Piece piece = LoadPiece(slot);
            vec3 normal;
            float distance = DistanceToPiecePrismSweep(start, start - end, stray, piece, normal) / stretch;
            if (distance < deepest.distance)
                deepest = SweepDistance(distance, frame * normal);
        }
    }
    return deepest;
}

// An extruded outline sweeps its prism. Outside the sweep the nearest pose gives the distance; within it, a convex
// prism's sweep is bounded by the planes of its faces, and another is made up of the sweeps of its pieces.
SweepDistance DistanceToPrismSweep(Sweep sweep, uint element, vec3 point)
{
    float nearest;
    SweepDistance pose = DistanceToNearestPose(sweep, point, nearest);
    if (pose.distance > 0.0)
        return pose;
    if (!toolConvex)
        return KeepsItsFrame(sweep) ? DepthInPiecesSweep(sweep, element, point, pose)
                                    : DepthInTurningPiecesSweep(sweep, point, nearest, pose);
    SweepDistance depth = DepthInConvexPrismSweep(sweep, point);
    return depth.distance < 0.0 ? depth : pose;
}

SweepDistance DistanceToSweep(Sweep sweep, uint element, vec3 point, float ceiling)
{
    if (tool.extrusion.y > tool.extrusion.x)
        return DistanceToPrismSweep(sweep, element, point);

    float startHeight = InToolFrame(sweep, point, 0.0).z;
    float endHeight = InToolFrame(sweep, point, 1.0).z;
    float advance = startHeight - endHeight;
    if (abs(advance) < 1e-6)
        return kOutOfReach;

    float t = clamp(startHeight / advance, 0.0, 1.0);
    for (uint step = 0u; step < kPlaneSearchSteps; ++step)
        t = clamp(t + InToolFrame(sweep, point, t).z / advance, 0.0, 1.0);

    // The side of the prism holds the outline and the motion of the point relative to the tool. Across that motion
    // it is the outline seen along it, squeezed by as much as the motion leans out of the plane.
    mat3 frame = FrameAt(sweep, t);
    vec3 local = InToolFrame(sweep, point, t);
    vec3 drift = InToolFrame(sweep, point, t + 0.5) - InToolFrame(sweep, point, t - 0.5);
    vec3 heading = normalize(drift);
    float lean = length(heading.xy);
    vec2 across = lean > 1e-6 ? heading.xy / lean : vec2(1.0, 0.0);
    float squeeze = max(abs(heading.z), 1e-6);
    mat2 squeezing = mat2(1.0) - (1.0 - squeeze) * outerProduct(across, across);
    vec2 seen = local.xy - drift.xy * (local.z / drift.z);
    OutlineDistance outline = DistanceToSqueezedOutline(seen, across, squeeze);

    // The squeezed plane is the one across the motion: its direction `across` stands there for this one.
    vec3 leaning = (vec3(across, 0.0) - lean * heading) / squeeze;
    vec3 normal = dot(outline.normal, vec2(-across.y, across.x)) * vec3(-across.y, across.x, 0.0) +
                  dot(outline.normal, across) * leaning;
    SweepDistance side = SweepDistance(outline.distance, frame * normal);

    // The pose that puts the nearest point of the side there.
    vec2 foot = inverse(squeezing) * (squeezing * seen - outline.distance * outline.normal);
    float footPose = t - dot(local - vec3(foot, 0.0), drift) / dot(drift, drift);

    // Each end is a face, unless the sweep beside carries the prism on: then a point beyond it is that sweep's, and
    // the side goes on there.
    bool inside = outline.distance < 0.0;
    bool onSide = true;
    SweepDistance face = kOutOfReach;
    for (int direction = -1; direction <= 1; direction += 2)
    {
        float outward = float(direction) * sign(advance);
        float beyond = outward * (direction < 0 ? startHeight : endHeight);
        if (IsCarriedOn(element, direction, advance))
        {
            if (beyond > maxError / 64.0)
                return kOutOfReach;
            continue;
        }
        inside = inside && beyond <= 0.0;
        onSide = onSide && (direction < 0 ? footPose >= 0.0 : footPose <= 1.0);
        SweepDistance end = DistanceToFace(sweep, point, direction < 0 ? 0.0 : 1.0, outward);
        if (abs(end.distance) < abs(face.distance))
            face = end;
    }

    // Within the solid a face's plane is nearer than the side only where the point stands over the outline, where
    // the face measures it so.
    if (inside)
        return abs(face.distance) < -side.distance ? SweepDistance(-abs(face.distance), face.normal) : side;
    face.distance = abs(face.distance);
    if (!onSide || outline.distance < 0.0)
        return face.distance < kFar ? face : side;
    return face.distance < side.distance ? face : side;
}
