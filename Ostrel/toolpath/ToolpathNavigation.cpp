/*
 * Answers where a step forwards or backwards from a move should land. Most steps are linear scans
 * through NextChange or PreviousChange, which stop where a value such as time, z or depth differs
 * from that at the start. Operation steps work on the exclusive endMove of each record, which is
 * also the start of the next operation, and compare times so that a step does not land on the same
 * instant. The public methods call each other under the recursive lock.
 */
#include "Ostrel/kinematics/RotaryTransform.h"
#include "Ostrel/toolpath/InForce.h"
#include "Ostrel/toolpath/ToolpathData.h"

#include <algorithm>

namespace Ostrel
{
namespace
{

bool Differ(double a, double b)
{
    return std::abs(a - b) > kToolpathEpsilon;
}

/// The first move after `move` at which `value` is another; the last move when there is none.
template <class Value>
int NextChange(int move, int moveCount, Value value)
{
    if (moveCount == 0)
        return -1;
    move = std::clamp(move, 0, moveCount - 1);
    const double here = value(move);
    // Compared with the starting value, not the neighbour's, so tiny steps add up: two of 0.6e-9
    // count as a change.
    while (move < moveCount - 1 && !Differ(value(move), here))
        ++move;
    return move;
}

/// The last move before `move` at which `value` is another; move 0 when there is none.
template <class Value>
int PreviousChange(int move, int moveCount, Value value)
{
    // Not -1, as in NextChange: CurrentToolStart casts the result to unsigned.
    if (moveCount == 0)
        return 0;
    move = std::clamp(move, 0, moveCount - 1);
    const double here = value(move);
    while (move > 0 && !Differ(value(move), here))
        --move;
    return move;
}

} // namespace

int ToolpathData::NextMoveWithProgress(int move, bool byTime) const
{
    const auto lock = Lock();
    return NextChange(move, MoveCount(), [&](int i) { return byTime ? times[i] : distances[i]; });
}

int ToolpathData::NextMoveWithOtherZ(int move) const
{
    const auto lock = Lock();
    return NextChange(move, MoveCount(), [&](int i) { return EndOf(moves[i]).z; });
}

double ToolpathData::DepthAt(int move, RotaryTransform& rotary) const
{
    const auto lock = Lock();
    if (moves.empty())
        return 0.0;
    const ToolpathMove& record = moves[std::clamp(move, 0, MoveCount() - 1)];
    // The third column of the matrix is the tool direction, so for a tilted tool this is not the z
    // coordinate.
    return glm::dot(EndOf(record), glm::dvec3(rotary.GetMatrix(ToolAxisOf(record))[2]));
}

int ToolpathData::PreviousDepthChange(int move, RotaryTransform rotary) const
{
    const auto lock = Lock();
    return PreviousChange(move, MoveCount(), [&](int i) { return DepthAt(i, rotary); });
}

int ToolpathData::NextCutStart(int move) const
{
    const auto lock = Lock();
    const int count = MoveCount();
    if (move >= count - 1)
        return count - 1;

    move = std::max(move, 0);
    // From a rapid, the next cutting move is taken at once; otherwise a move that does not cut
    // must come first. Cut, cut, rapid, cut gives 3 from move 0. The count is tested because a
    // negative move gets this far with an empty toolpath.
    bool outsideCut = count > 0 && moves[move].type == MoveType::Rapid;
    for (int next = move + 1; next < count; ++next)
    {
        if (!IsCutting(moves[next].type))
            outsideCut = true;
        else if (outsideCut)
            return next;
    }
    return count - 1;
}

int ToolpathData::CurrentToolStart(int move) const
{
    const auto lock = Lock();
    // Stepping back first is what lets repeated calls reach earlier tools. With changes at moves 0
    // and 10 and distance growing at every move, move 15 gives 10, and move 10 gives 0.
    const auto before =
        static_cast<std::uint32_t>(PreviousChange(move, MoveCount(), [&](int i) { return distances[i]; }));
    int change = FindToolChange(before);
    if (change < 0)
        return static_cast<int>(before);

    while (change > 0 && toolChanges[change].firstMove == before)
        --change;
    return static_cast<int>(toolChanges[change].firstMove);
}

int ToolpathData::NextOperationStart(int move) const
{
    const auto lock = Lock();
    if (moves.empty())
        return move;

    const auto last = static_cast<std::uint32_t>(moves.size() - 1);
    // The last operation may end one past the last move, hence the limit.
    const auto startAfter = [&](std::size_t operation)
    { return static_cast<int>(operation < operations.size() ? std::min(operations[operation].endMove, last) : last); };

    // An operation that starts at this very time is, for the user, the present one.
    const auto operation = static_cast<std::size_t>(OperationIndexAfter(move));
    // With operations ending at 10, 20 and 30, move 9 normally leads to 10. If move 10 ends at the
    // same time as move 9, the answer is 20.
    const bool startsNow = !Differ(CumulativeTime(move), CumulativeTime(startAfter(operation)));
    return startAfter(startsNow && operation + 1 < operations.size() ? operation + 1 : operation);
}

int ToolpathData::PreviousOperationStart(int move) const
{
    const auto lock = Lock();
    if (moves.empty())
        return move;

    const int present = OperationIndexAfter(move);
    if (move < 1 || present == std::ssize(operations))
        return 0;
    for (int operation = present; operation > 0; --operation)
    {
        const auto start = static_cast<int>(OperationFirstMove(operation));
        // Starts at the same time as the move are passed over, so operations that take no time do
        // not hold up the way back.
        if (Differ(CumulativeTime(start), CumulativeTime(move)))
            return start;
    }
    return 0;
}

int ToolpathData::OperationIndexAfter(int move) const
{
    const auto lock = Lock();
    // Counts the operations that are over by this move. With ends at 10 and 20, move 9 gives 0,
    // move 10 gives 1 and move 20 gives 2.
    return move < 0 ? 0 : LastBeginningBy(operations, static_cast<std::uint32_t>(move), &OperationRecord::endMove) + 1;
}

std::uint32_t ToolpathData::OperationFirstMove(int operation) const
{
    const auto lock = Lock();
    const int before = std::min(operation, static_cast<int>(operations.size()));
    return before < 1 ? 0 : operations[before - 1].endMove;
}

} // namespace Ostrel
