// The depth of a point within the sweep of an outline that turns both ways, from the sweeps of its convex pieces
// along the chord of the move and the ways beside it.

#include "ConvexPieces.glsl"
#include "PieceWays.glsl"

const float kRunOnTolerances = 3.0; // How far the pieces run on beyond a sweep that the next carries on.
const float kBendWindows = 2.0;     // The shorter chords of an arc that a piece is also swept along: halves.
// The ways beyond a sweep's own chord are followed only while the pieces are small enough for all of them within a
// share of the loop budget of an invocation of four candidates (CandidateWork::kSlotsPerUnit over this kernel's group
// size), so that a long outline is measured along its chord rather than refused.
const uint kCandidatesPerInvocation = 4u;
const uint kPieceLoopBudget = 48000u;
const uint kWaysAlongPieces = 7u;

// How many turns of their loops a piece of so many corners takes on one way; the pieces pay that of the loop budget.
uint PieceTurns(uint corners)
{
    return 1u + 4u * corners * corners + 6u * corners;
}

// The depth within the sweep of the pieces along the way from `from` to `to` in the frame, whose poses stray from the
// straight way by `stray`, where the deepest so far is `deepest`.
SweepDistance DeepestInPieces(vec3 local, vec3 from, vec3 to, PieceStray stray, mat3 frame, SweepDistance deepest)
{
    for (uint slot = 0u; slot < min(pieceSlots, kMostPieceSlots);)
    {
        if (!Spend(PieceTurns(min(uint(PieceSlot(slot).x), kMostPieceCorners))))
            break;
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
// The ways beyond the chord are followed only while there is room for all of them.
SweepDistance DepthInPiecesSweep(Sweep sweep, uint element, vec3 point, SweepDistance deepest)
{
    if (pieceSlots == 0u || !KeepsItsFrame(sweep))
        return deepest;
    bool roomForAllWays = kCandidatesPerInvocation * kWaysAlongPieces * PieceLoopTurns() <= kPieceLoopBudget;
    mat3 frame = FrameAt(sweep, 0.5);
    vec3 local = (point - TipAt(sweep, 0.0)) * frame;
    vec3 move = (TipAt(sweep, 1.0) - TipAt(sweep, 0.0)) * frame;
    vec3 bulge = sweep.bulge * frame;
    float sagitta = 0.25 * length(bulge);
    PieceStray stray = kNoStray;
    stray.bend = 0.25 * bulge;
    deepest = DeepestInPieces(local, vec3(0.0), move, stray, frame, deepest);

    // A wall that faces out of the bend is measured against the chord; shorter chords, which overlap by half, stray
    // less from the arc.
    if (sagitta > 0.0 && roomForAllWays)
        for (float k = 0.0; k < 2.0 * kBendWindows - 1.0; ++k)
        {
            float first = k / (2.0 * kBendWindows), last = (k + 2.0) / (2.0 * kBendWindows);
            vec3 from = (TipAt(sweep, first) - TipAt(sweep, 0.0)) * frame;
            vec3 to = (TipAt(sweep, last) - TipAt(sweep, 0.0)) * frame;
            stray.bend = 0.25 * (last - first) * (last - first) * bulge;
            deepest = DeepestInPieces(local, from, to, stray, frame, deepest);
        }

    // Where the sweep beside carries the tool on round a bend, across the place where they meet.
    for (int direction = -1; direction <= 1 && roomForAllWays; direction += 2)
    {
        vec3 from, to, bend;
        if (StraddlingWay(element, direction, sweep, from, to, bend))
        {
            stray.bend = bend * frame;
            deepest = DeepestInPieces(local, (from - TipAt(sweep, 0.0)) * frame, (to - TipAt(sweep, 0.0)) * frame,
                                      stray, frame, deepest);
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
        deepest = DeepestInPieces(local, from, to, PieceStray(vec3(0.0), spread), frame, deepest);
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
            if (!Spend(PieceTurns(min(uint(PieceSlot(slot).x), kMostPieceCorners))))
                break;
            Piece piece = LoadPiece(slot);
            vec3 normal;
            float distance = DistanceToPiecePrismSweep(start, start - end, stray, piece, normal) / stretch;
            if (distance < deepest.distance)
                deepest = SweepDistance(distance, frame * normal);
        }
    }
    return deepest;
}
