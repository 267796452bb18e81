/*
 * Converts between playback positions, moves, times and distances. A normalised position is scaled
 * by the last cumulative entry, FindMoveInCumulative picks the move, and FractionInMove tells how
 * far along it the position lies; Convert then reads a second list at that same spot. This works
 * because `times` and `distances` are indexed by the same moves. Entry i is the value at the end
 * of move i, so move 0 has no extent here and its fraction is 0.
 */
#include "Ostrel/toolpath/InForce.h"
#include "Ostrel/toolpath/ToolpathData.h"

#include <algorithm>

namespace Ostrel
{
namespace
{

/// A position less than this share into a move counts as the end of the move before.
constexpr double kStepBack = 0.0001;

/// 0 before the list, the last entry beyond it.
template <class T>
T Clamped(const std::vector<T>& list, int index)
{
    return index < 0 || list.empty() ? T{} : list[std::min(static_cast<std::size_t>(index), list.size() - 1)];
}

double Share(double part, double total)
{
    return total != 0.0 ? part / total : 0.0;
}

/// What `values` has reached within `move` at the normalised position `u` of `cumulative`.
double Convert(std::span<const double> cumulative, const std::vector<double>& values, int move, double u)
{
    if (move <= 0)
        return Clamped(values, move);
    return glm::mix(values[move - 1], values[move], FractionInMove(cumulative, move, u));
}

} // namespace

double FractionInMove(std::span<const double> cumulative, int move, double u)
{
    if (move <= 0 || cumulative.empty())
        return 0.0;
    if (move >= std::ssize(cumulative))
        return 1.0;

    const double span = cumulative[move] - cumulative[move - 1];
    // For a cumulative list of 0, 10, 30 and u = 0.5, the position is 15 in move 2, and the
    // fraction is 5 / 20 = 0.25. A span of zero makes this infinite or NaN, which the next line
    // discards in favour of 1.
    const double fraction = (u * cumulative.back() - cumulative[move - 1]) / span;
    return std::abs(span) > kToolpathEpsilon && !std::isnan(fraction) ? std::clamp(fraction, 0.0, 1.0) : 1.0;
}

int ToolpathData::FindMoveInCumulative(std::span<const double> cumulative, double x) const
{
    const int last = static_cast<int>(cumulative.size()) - 1;
    // The move after the last one that has ended by `x`. For 0, 10, 30, the value 15 gives move 2;
    // for 30 the result would be 3 and is held at 2.
    int move = std::min(LastBeginningBy(cumulative, x + kToolpathEpsilon) + 1, last);
    if (move > 0)
    {
        const double span = cumulative[move] - cumulative[move - 1];
        // At exactly 10 in that list the search gives move 2 with a share of 0, and this takes it
        // back to move 1, which ends there.
        if (span > 0.0 && (x - cumulative[move - 1]) / span < kStepBack)
            --move;
    }
    // The span comes from the caller and may have more entries than there are moves. An empty one
    // arrives here as -1.
    return std::min(move, MoveCount() - 1);
}

int ToolpathData::FindMoveAt(std::span<const double> cumulative, double u) const
{
    if (cumulative.empty())
        return -1;
    // Position 0 is move 0 even when several moves end at 0; the search would return the last of
    // them.
    return u == 0.0 ? 0 : FindMoveInCumulative(cumulative, u * cumulative.back());
}

int ToolpathData::FindMoveAtDistance(double u) const
{
    const auto lock = Lock();
    return FindMoveAt(distances, u);
}

int ToolpathData::FindMoveAtTime(double u) const
{
    const auto lock = Lock();
    return FindMoveAt(times, u);
}

double ToolpathData::TimeAtDistance(double u) const
{
    const auto lock = Lock();
    return Convert(distances, times, FindMoveAtDistance(u), u);
}

double ToolpathData::TimeAtDistanceRunStart(double u) const
{
    const auto lock = Lock();
    // Moves that cover no distance share one cumulative value. With distances 0, 10, 10, 30 and
    // times 0, 1, 4, 6, distance 10 finds move 2 and walks back to move 1, giving time 1 where
    // TimeAtDistance gives 4.
    const int last = FindMoveInCumulative(distances, u * TotalDistance());
    int first = last;
    while (first > 0 && std::abs(distances[first - 1] - distances[last]) <= kToolpathEpsilon)
        --first;
    return Convert(distances, times, first, u);
}

double ToolpathData::DistanceAtTime(double u) const
{
    const auto lock = Lock();
    return Share(Convert(times, distances, FindMoveAtTime(u), u), TotalDistance());
}

double ToolpathData::TotalDistance() const
{
    const auto lock = Lock();
    return distances.empty() ? 0.0 : distances.back();
}

double ToolpathData::TotalTime() const
{
    const auto lock = Lock();
    return times.empty() ? 0.0 : times.back();
}

double ToolpathData::CumulativeDistance(int move) const
{
    const auto lock = Lock();
    return Clamped(distances, move);
}

double ToolpathData::CumulativeTime(int move) const
{
    const auto lock = Lock();
    return Clamped(times, move);
}

double ToolpathData::NormalizedDistanceAt(int move) const
{
    const auto lock = Lock();
    return Share(CumulativeDistance(move), TotalDistance());
}

double ToolpathData::NormalizedTimeAt(int move) const
{
    const auto lock = Lock();
    return Share(CumulativeTime(move), TotalTime());
}

std::uint32_t ToolpathData::FirstIdAt(int move) const
{
    const auto lock = Lock();
    return Clamped(lineNumbers, move);
}

std::uint32_t ToolpathData::SecondIdAt(int move) const
{
    const auto lock = Lock();
    return Clamped(entityIds, move);
}

double ToolpathData::SpindleSpeedAt(int move) const
{
    const auto lock = Lock();
    // Past the end this is 0, not the last move's speed as Clamped alone would give.
    return move < MoveCount() ? Clamped(spindleSpeeds, move) : 0.0;
}

int ToolpathData::FindMoveByEntity(std::span<const std::uint32_t> ids, std::uint32_t id) const
{
    const auto lock = Lock();
    const int atOrBelow = LastBeginningBy(ids, id);
    // For ids 5, 5, 8: id 5 gives move 1, id 6 gives move 2, and id 9 would give 3, which the next
    // line limits to 2. The ids must ascend for this to hold.
    const int move = atOrBelow >= 0 && ids[atOrBelow] == id ? atOrBelow : atOrBelow + 1;
    return std::min({move, static_cast<int>(ids.size()) - 1, MoveCount() - 1});
}

MoveState ToolpathData::GetMoveState(std::span<const double> cumulative, double u, bool secondary) const
{
    const auto lock = Lock();
    const std::vector<ToolpathMove>& list = secondary ? secondaryMoves : moves;
    const int move = FindMoveAt(cumulative, u);
    // The secondary list can be shorter than the cumulative one; such a position yields a state
    // that is not valid.
    if (move < 0 || move >= std::ssize(list))
        return {};

    // For move 0 both ends are the move itself, while startIndex still becomes -1.
    const int before = std::max(move - 1, 0);
    MoveState state{.valid = true,
                    .startMove = list[before],
                    .endMove = list[move],
                    .fraction = FractionInMove(cumulative, move, u),
                    .startIndex = move - 1,
                    .endIndex = move};
    // The axes come from `moves` for the secondary list too. For a secondary move with either flag
    // the change stays zero, so no axis turn is interpolated.
    if (!secondary || !(flags[move] & (MoveFlag::Turning | MoveFlag::Oriented)))
        state.toolAxisChange = ToolAxisOf(moves[move]) - ToolAxisOf(moves[before]);
    if (auxiliaryTriples.size() == moves.size())
    {
        state.startAuxiliary = auxiliaryTriples[before];
        state.endAuxiliary = auxiliaryTriples[move];
    }
    return state;
}

std::vector<double> ToolpathData::GetTimesAtMoves(std::span<const std::uint32_t> moveIndices) const
{
    const auto lock = Lock();
    if (moveIndices.empty() || times.empty())
        return {};

    std::vector<double> marks;
    // Each mark must lie beyond the one before, so the moves should come in ascending order;
    // indices out of range are skipped. End times 0, 2, 2, 5 with a total of 7 give 2, 5, 7.
    for (const std::uint32_t move : moveIndices)
        if (move < times.size() && times[move] > (marks.empty() ? 0.0 : marks.back()) + kToolpathEpsilon)
            marks.push_back(times[move]);
    // The total is left out only when the last mark already stands for it.
    if (marks.empty() || times.back() > marks.back() + kToolpathEpsilon)
        marks.push_back(times.back());
    return marks;
}

} // namespace Ostrel
