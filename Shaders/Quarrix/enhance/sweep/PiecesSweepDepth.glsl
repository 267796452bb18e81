// The depth of a point within the sweep of an outline that turns both ways, from the sweeps of its convex pieces
// along the chord of the move and the ways beside it.

#include "ConvexPieces.glsl"
#include "PieceWays.glsl"

const float kRunOnTolerances = 3.0; // How far the pieces run on beyond a sweep that the next carries on.
const float kBendWindows = 2.0;     // The shorter chords of an arc that a piece is also swept along: halves.
// A way beyond a sweep's own chord is followed only while the pieces that may deepen along it are few enough for all
// the ways within a share of the loop budget of an invocation of four candidates (CandidateWork::kSlotsPerUnit over
// this kernel's group size), so that a long outline is measured along its chord rather than refused.
const uint kCandidatesPerInvocation = 4u;
const uint kPieceLoopBudget = 48000u;
const uint kWaysAlongPieces = 7u;

// A piece has three corners at least, so it takes four slots.
const uint kMostPieces = kMostPieceSlots / 4u;

// How near each piece came to the point on the first way that it was measured along: along the chord of the move, or
// in the pose that holds the point deepest. A way that strays from that by no more than some distance can bring the
// piece no nearer than that less the distance, so the pieces that it can bring no nearer than the deepest are passed.
float g_pieceNearest[kMostPieces];

// How many turns of their loops a piece of so many corners takes on one way; the pieces pay that of the loop budget.
uint PieceTurns(uint corners)
{
    return 1u + 4u * corners * corners + 6u * corners;
}

uint CornersInSlot(uint slot)
{
    return min(uint(PieceSlot(slot).x), kMostPieceCorners);
}

// Whether a way that strays by up to `stray` from the first can bring the piece nearer than `deepest`.
bool MayDeepen(uint piece, float stray, float deepest)
{
    return piece >= kMostPieces || g_pieceNearest[piece] - stray < deepest;
}

// The depth within the sweep of the pieces along the way from `from` to `to` in the frame, whose poses stray from the
// straight way by `stray`, where the deepest so far is `deepest`; a depth found so is `stretch` times the true one at
// most. On the first way every piece is measured and what it gives is kept; on the others only those that may deepen,
// the way lying within `wayStray` of the first.
SweepDistance DeepestInPieces(vec3 local, vec3 from, vec3 to, PieceStray stray, mat3 frame, SweepDistance deepest,
                              bool firstWay, float wayStray, float stretch)
{
    uint index = 0u;
    for (uint slot = 0u; slot < min(pieceSlots, kMostPieceSlots); ++index)
    {
        uint corners = CornersInSlot(slot);
        if (!firstWay && !MayDeepen(index, wayStray, deepest.distance * stretch))
        {
            if (!Spend(1u))
                break;
            slot += 1u + corners;
            continue;
        }
        if (!Spend(PieceTurns(corners)))
            break;
        Piece piece = LoadPiece(slot);
        vec3 normal;
        float distance = DistanceToPiecePrismSweep(local - from, to - from, stray, piece, normal);
        if (firstWay && index < kMostPieces)
            g_pieceNearest[index] = distance;
        distance /= stretch;
        if (distance < deepest.distance)
            deepest = SweepDistance(distance, frame * normal);
    }
    return deepest;
}

// Whether there is room for a way that strays by up to `wayStray` from the first: for the pieces that may deepen
// along it, on every way.
bool RoomForWay(float wayStray, float deepest)
{
    uint turns = 0u;
    uint index = 0u;
    for (uint slot = 0u; slot < min(pieceSlots, kMostPieceSlots) && Spend(1u); ++index)
    {
        uint corners = CornersInSlot(slot);
        if (MayDeepen(index, wayStray, deepest))
            turns += PieceTurns(corners);
        slot += 1u + corners;
    }
    return kCandidatesPerInvocation * kWaysAlongPieces * turns <= kPieceLoopBudget;
}

// The farthest that the straight way from `from` to `to` strays from the segment from the origin to `move`: at one of
// its ends, as the distance from a segment is convex.
float StrayFromChord(vec3 from, vec3 to, vec3 move)
{
    float along = max(dot(move, move), 1e-20);
    vec3 nearFrom = clamp(dot(from, move) / along, 0.0, 1.0) * move;
    vec3 nearTo = clamp(dot(to, move) / along, 0.0, 1.0) * move;
    return max(distance(from, nearFrom), distance(to, nearTo));
}

// Follows a way beyond the chord of the move when there is room for it: the sweep of a piece along a straight way
// lies within as much as the way strays from the chord of the sweep along the chord, whose planes were shifted by as
// much as the arc bends away from it.
SweepDistance DeepestAlongWay(vec3 local, vec3 move, vec3 from, vec3 to, PieceStray stray, mat3 frame, float sagitta,
                              SweepDistance deepest)
{
    float wayStray = StrayFromChord(from, to, move) + sagitta;
    if (!RoomForWay(wayStray, deepest.distance))
        return deepest;
    return DeepestInPieces(local, from, to, stray, frame, deepest, false, wayStray, 1.0);
}

// Within the sweep of an outline that turns both ways, the depth is at least that within the sweep of any piece of
// it, and that of the piece which holds the nearest wall is the depth itself; the deepest single pose falls short of
// it by the walls that edges sweep. This only for a tool that does not turn. The pieces are swept along straight ways
// and measured against the planes that also bound those sweeps shifted as far as the path bends away from the way,
// so that a face across the bend, like a floor under an arc in its plane, loses nothing: along the chord of an arc,
// along its overlapping halves, and from its middle to that of the sweep beside, so that where the two meet is no
// wall. Where the sweep beside carries the tool on, the pieces also run on straight a little way, less the stray.
// The ways beyond the chord are followed for the pieces that may deepen along them, while there is room for them.
SweepDistance DepthInPiecesSweep(Sweep sweep, uint element, vec3 point, SweepDistance deepest)
{
    if (pieceSlots == 0u || !KeepsItsFrame(sweep))
        return deepest;
    mat3 frame = FrameAt(sweep, 0.5);
    vec3 local = (point - TipAt(sweep, 0.0)) * frame;
    vec3 move = (TipAt(sweep, 1.0) - TipAt(sweep, 0.0)) * frame;
    vec3 bulge = sweep.bulge * frame;
    float sagitta = 0.25 * length(bulge);
    PieceStray stray = kNoStray;
    stray.bend = 0.25 * bulge;
    deepest = DeepestInPieces(local, vec3(0.0), move, stray, frame, deepest, true, 0.0, 1.0);

    // A wall that faces out of the bend is measured against the chord; shorter chords, which overlap by half, stray
    // less from the arc.
    if (sagitta > 0.0)
        for (float k = 0.0; k < 2.0 * kBendWindows - 1.0; ++k)
        {
            float first = k / (2.0 * kBendWindows), last = (k + 2.0) / (2.0 * kBendWindows);
            vec3 from = (TipAt(sweep, first) - TipAt(sweep, 0.0)) * frame;
            vec3 to = (TipAt(sweep, last) - TipAt(sweep, 0.0)) * frame;
            stray.bend = 0.25 * (last - first) * (last - first) * bulge;
            deepest = DeepestAlongWay(local, move, from, to, stray, frame, sagitta, deepest);
        }

    // Where the sweep beside carries the tool on round a bend, across the place where they meet.
    for (int direction = -1; direction <= 1; direction += 2)
    {
        vec3 from, to, bend;
        if (StraddlingWay(element, direction, sweep, from, to, bend))
        {
            stray.bend = bend * frame;
            deepest = DeepestAlongWay(local, move, (from - TipAt(sweep, 0.0)) * frame,
                                      (to - TipAt(sweep, 0.0)) * frame, stray, frame, sagitta, deepest);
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
        deepest = DeepestAlongWay(local, move, from, to, PieceStray(vec3(0.0), spread), frame, sagitta, deepest);
    }
    return deepest;
}

// Within the sweep of an outline that turns both ways on a tool that turns, as the tool sees it: there the point runs
// along a curve, and it lies in the sweep where that curve passes through the prism. Near the pose that holds it
// deepest, the curve is followed by straight ways, each swept by the pieces against the planes that also hold the
// curve's bend from it. A ball about the point turns with the tool by as much as the tool turns over a way, so a
// depth found so is the true one at most stretched by that turn. Each piece is measured first in the pose that holds
// the point deepest, and followed along the ways only where they may deepen it.
SweepDistance DepthInTurningPiecesSweep(Sweep sweep, vec3 point, float deepestPose, SweepDistance deepest)
{
    if (pieceSlots == 0u)
        return deepest;
    float before = max(deepestPose - 1e-3, 0.0), after = min(deepestPose + 1e-3, 1.0);
    float speed = distance(InToolFrame(sweep, point, after), InToolFrame(sweep, point, before)) / (after - before);
    if (!(speed > 0.0))
        return deepest;
    float reach = kRunOnTolerances * maxError / speed;
    mat3 frame = FrameAt(sweep, deepestPose);
    vec3 held = InToolFrame(sweep, point, deepestPose);
    deepest = DeepestInPieces(held, vec3(0.0), vec3(0.0), kNoStray, frame, deepest, true, 0.0, 1.0);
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
        // The pieces swept along the way lie within the farthest that it strays from the pose that holds the point.
        float wayStray = max(distance(start, held), distance(end, held));
        if (RoomForWay(wayStray, deepest.distance * stretch))
            deepest = DeepestInPieces(start, vec3(0.0), start - end, stray, frame, deepest, false, wayStray, stretch);
    }
    return deepest;
}
