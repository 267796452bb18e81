/*
 * Turns navigation commands into move indices, and those into playback requests. PlaybackMoves
 * takes the current move from the pending request or the interface, finds the target move from it,
 * and leaves the position as a fraction of the time. The interface's jumps go through
 * FindJumpMove, which shares most of its searches with the host's commands in FindGotoMove. The
 * searches only read the toolpath, and need a valid move index to start from.
 */
#include "Ostrel/render/GotoTargets.h"

#include "Ostrel/render/PlaybackRequests.h"
#include "Ostrel/toolpath/ToolpathData.h"
#include "Ostrel/ui/UIManager.h"

#include <functional>

namespace Ostrel
{
namespace
{

constexpr double kNoDifference = 1e-9;

/// The nearest move before `move` that `matches`; move 0 when none does.
int FindBefore(int move, auto matches)
{
    // Steps back before testing, so the starting move never matches itself. From move 0 the index
    // becomes -1, which ends the loop before `matches` sees it and is raised to 0 again.
    do
        --move;
    while (move > 0 && !matches(move));
    return std::max(move, 0);
}

int PreviousChangeOf(int move, auto value)
{
    // Stops at the last move that still had another value: with heights 5, 5, 2, 2, a search from
    // move 3 passes move 2 and returns move 1.
    return FindBefore(move, [&](int other) { return std::abs(value(other) - value(move)) > kNoDifference; });
}

int PreviousCutEnd(const ToolpathData& toolpath, int move)
{
    const auto cuts = [&](int other) { return IsCutting(toolpath.moves[other].type); };
    // Inside a pass, the search must first leave that pass, or it would stop at the pass's own
    // earlier moves. With cuts at 1, 2, 4 and 5 and rapids at 0 and 3, move 5 leads to 3 and then
    // to 2. From the rapid at 3 this step is skipped, since it would go back to 0 and miss the
    // pass that ends at 2.
    if (toolpath.moves[move].type != MoveType::Rapid)
        move = FindBefore(move, std::not_fn(cuts));
    return FindBefore(move, cuts);
}

int NextToolStart(const ToolpathData& toolpath, int move)
{
    for (const ToolChangeRecord& change : toolpath.toolChanges)
    {
        // The first match is the nearest change only if the records ascend by firstMove. The
        // result is held to the last move, for a change recorded after it.
        if (change.firstMove > static_cast<uint32_t>(move))
            return static_cast<int>(std::min<uint32_t>(change.firstMove, toolpath.MoveCount() - 1));
    }
    return move;
}

/// The last tool change before `move`; `move` itself when there is none.
int ToolStartBefore(const ToolpathData& toolpath, int move)
{
    int start = move;
    for (const ToolChangeRecord& change : toolpath.toolChanges)
    {
        // Later records overwrite earlier ones, and a change at `move` itself does not count: with
        // changes at 0, 40 and 90, move 95 gives 90 and move 90 gives 40.
        if (change.firstMove < static_cast<uint32_t>(move))
            start = static_cast<int>(change.firstMove);
    }
    return start;
}

} // namespace

int FindGotoMove(const ToolpathData& toolpath, GotoTarget target, int move)
{
    switch (target)
    {
    case GotoTarget::Start: return 0;
    case GotoTarget::End: return toolpath.MoveCount() - 1;
    case GotoTarget::NextMove: return toolpath.NextMoveWithProgress(move, true);
    case GotoTarget::NextZLevel: return toolpath.NextMoveWithOtherZ(move);
    case GotoTarget::NextCuttingPass: return toolpath.NextCutStart(move);
    case GotoTarget::NextTool: return NextToolStart(toolpath, move);
    case GotoTarget::NextOperation: return toolpath.NextOperationStart(move);
    case GotoTarget::PreviousMove: return PreviousChangeOf(move, [&](int i) { return toolpath.distances[i]; });
    case GotoTarget::PreviousZLevel: return PreviousChangeOf(move, [&](int i) { return EndOf(toolpath.moves[i]).z; });
    case GotoTarget::PreviousCuttingPass: return PreviousCutEnd(toolpath, move);
    case GotoTarget::PreviousTool: return toolpath.CurrentToolStart(move);
    case GotoTarget::PreviousOperation: return toolpath.PreviousOperationStart(move);
    }
    return move;
}

int FindJumpMove(const ToolpathData& toolpath, UI::Jump jump, int move)
{
    const auto go = [&](GotoTarget target) { return FindGotoMove(toolpath, target, move); };
    switch (jump)
    {
    case UI::Jump::FromStart: return go(GotoTarget::Start);
    // Goes by time, where GotoTarget::PreviousMove goes by distance, so the two may stop at
    // different moves.
    case UI::Jump::MovePrev: return PreviousChangeOf(move, [&](int i) { return toolpath.times[i]; });
    case UI::Jump::ZPrev: return go(GotoTarget::PreviousZLevel);
    case UI::Jump::CuttingPassPrev: return go(GotoTarget::PreviousCuttingPass);
    // Searching from the previous move lets the jump reach the tool before, even from just after a
    // tool's start. With changes at 40 and 90 and a distance that grows with each move, 91 steps
    // to 90 and gives 40, while 92 steps to 91 and gives 90.
    case UI::Jump::ToolPrev: return ToolStartBefore(toolpath, go(GotoTarget::PreviousMove));
    case UI::Jump::OperationStart: return go(GotoTarget::PreviousOperation);
    case UI::Jump::MoveNext: return go(GotoTarget::NextMove);
    case UI::Jump::ZNext: return go(GotoTarget::NextZLevel);
    case UI::Jump::CuttingPassNext: return go(GotoTarget::NextCuttingPass);
    case UI::Jump::ToolNext: return go(GotoTarget::NextTool);
    case UI::Jump::OperationEnd: return go(GotoTarget::NextOperation);
    case UI::Jump::ToEnd: return go(GotoTarget::End);
    }
    return move;
}

int FindLastMoveOf(const ToolpathData& toolpath, std::span<const uint32_t> ids, uint32_t id)
{
    // A negative lookup result becomes move 0. If the lookup lands on a higher id, the walk back
    // ends at the nearest earlier move whose id is not above `id`, or at 0; the second loop then
    // runs to the end of a block of equal ids. In 10, 10, 20, 20, 30, id 20 found at move 2 gives
    // 3.
    int move = std::max(toolpath.FindMoveByEntity(ids, id), 0);
    while (move > 0 && ids[move] > id)
        --move;
    while (move + 1 < std::ssize(ids) && ids[move + 1] == id)
        ++move;
    return move;
}

int PlaybackMoves::CurrentMove() const
{
    if (!toolpath)
        return -1;
    // A request not yet taken up counts as the current position, so commands given in quick
    // succession build on one another instead of starting again from the time shown.
    const std::optional<PlaybackRequests::Request> pending = requests.Pending();
    const std::optional<double> position = pending ? ToPosition(*pending, toolpath) : std::nullopt;
    return toolpath->FindMoveAtTime(position.value_or(ui.GetPlaybackTime()));
}

void PlaybackMoves::GotoLine(uint32_t line) const
{
    const int move = CurrentMove();
    // A negative move also stands for a missing toolpath, so this test guards the pointer. A line
    // that is already current leaves no request, and playback keeps its place within it.
    if (move >= 0 && toolpath->FirstIdAt(move) != line)
        requests.Leave({toolpath->NormalizedTimeAt(FindLastMoveOf(*toolpath, toolpath->lineNumbers, line)),
                        ProgressMode::TimeFraction});
}

void PlaybackMoves::GotoEntity(uint32_t entityId) const
{
    if (toolpath)
        requests.Leave({toolpath->NormalizedTimeAt(FindLastMoveOf(*toolpath, toolpath->entityIds, entityId)),
                        ProgressMode::TimeFraction});
}

void PlaybackMoves::GotoCommand(GotoTarget target) const
{
    const int move = CurrentMove();
    // Rejects values beyond the known targets, which relies on PreviousOperation staying the last
    // enumerator.
    if (move < 0 || target > GotoTarget::PreviousOperation)
        return;

    // The two ends are given as exact fractions, whatever time the first and last moves have.
    const double position = target == GotoTarget::Start ? 0.0
                            : target == GotoTarget::End
                                ? 1.0
                                : toolpath->NormalizedTimeAt(FindGotoMove(*toolpath, target, move));
    requests.Leave({position, ProgressMode::TimeFraction});
}

} // namespace Ostrel
