/*
 * Chooses the first and last move to show, both included, from the toolpath mode and the move at
 * which the playback stands. Modes that follow a level, a rapid, a tool or an operation search the
 * toolpath for its limits.
 */
#include "Ostrel/render/PlaybackRange.h"

#include "Ostrel/kinematics/RotaryTransform.h"
#include "Ostrel/render/GotoTargets.h"

namespace Ostrel
{
namespace
{

// In moves: at move 2500 the tail starts at 1500, at move 300 it starts at 0.
constexpr int kTailLength = 1000;
constexpr double kSameDepth = 1e-9;

// The casts are to unsigned, so neither end may be negative.
PlaybackRange Between(int first, int last, bool dimRest = false)
{
    return {static_cast<uint32_t>(first), static_cast<uint32_t>(last), dimRest};
}

// A level lasts for as long as either z or the depth along the tool stays the same, which also covers tilted planes.

int LevelStart(const ToolpathData& toolpath, int move, const RotaryTransform& rotary)
{
    return std::min(toolpath.PreviousDepthChange(move, rotary),
                    FindGotoMove(toolpath, GotoTarget::PreviousZLevel, move));
}

int LevelEnd(const ToolpathData& toolpath, int move, RotaryTransform& rotary)
{
    const int endOfZ = toolpath.NextMoveWithOtherZ(move);
    const double depth = toolpath.DepthAt(move, rotary);
    for (int next = move + 1; next < toolpath.MoveCount(); ++next)
    {
        // Compared with the depth at the given move, not with the neighbour's, so a slow drift
        // ends the level once it adds up to more than the tolerance.
        if (std::abs(toolpath.DepthAt(next, rotary) - depth) > kSameDepth)
            return std::max(endOfZ, next);
    }
    return endOfZ;
}

// The given move counts if it is a rapid itself; without any rapid the walk ends at move 0.
int LastRapid(const ToolpathData& toolpath, int move)
{
    while (move > 0 && toolpath.moves[move].type != MoveType::Rapid)
        --move;
    return move;
}

} // namespace

// A negative move gives the default range. The transform is a copy, since LevelEnd takes it by
// non-const reference.
PlaybackRange GetPlaybackRange(const ToolpathData& toolpath, ToolpathMode mode, int move, RotaryTransform rotary)
{
    if (move < 0)
        return {};

    const int lastMove = toolpath.MoveCount() - 1;
    switch (mode)
    {
    case ToolpathMode::FromStart: return Between(0, move);
    case ToolpathMode::RemainingDimmed:
    case ToolpathMode::FromStartRestDimmed: return Between(0, move, true);
    case ToolpathMode::ToEnd: return Between(move, lastMove);
    case ToolpathMode::WholeZLevel:
        return Between(LevelStart(toolpath, move, rotary), LevelEnd(toolpath, move, rotary));
    case ToolpathMode::CurrentZLevel: return Between(LevelStart(toolpath, move, rotary), move);
    case ToolpathMode::Tail: return Between(std::max(move - kTailLength, 0), move);
    case ToolpathMode::FromLastRapid: return Between(LastRapid(toolpath, move), move);
    case ToolpathMode::FromLastToolChange: return Between(toolpath.CurrentToolStart(move), move);
    case ToolpathMode::CurrentOperation: return Between(toolpath.PreviousOperationStart(move), move);
    default: return Between(0, lastMove);
    }
}

} // namespace Ostrel
