/*
 * Converts between the moves of a toolpath and the linear elements made from them, in both
 * directions. The constructor copies the move ends and tool changes and reduces each move to its
 * end distance and two flags; the other methods only read that. A move's elements run from the end
 * of the move before it up to its own end, so `FirstElementOf` and `MoveOf` are the two lookups on
 * which targets, tool tables and contact stretches rest. Distances are fractions of the whole
 * toolpath, from 0 to 1.
 */
#include "Ostrel/stock/ElementMap.h"

#include <algorithm>
#include <cmath>

namespace Ostrel
{
namespace
{

// Guards two divisions: by the toolpath's total length, and by a single move's share of that
// total.
constexpr double kNoLength = 1e-9;

/// A contact this near to the end of its move touches it.
constexpr double kFractionTolerance = 1e-7;

// Both bits are masked but only one may be set: a turning move that is also oriented does not
// count.
bool IsLatheMove(std::uint8_t flags)
{
    return (flags & (MoveFlag::Turning | MoveFlag::Oriented)) == MoveFlag::Turning;
}

} // namespace

// `toolpath` must have a distance and flags for every move of `build`. A toolpath without length
// gives every move the end distance 0.
ElementMap::ElementMap(const ToolpathData& toolpath, const LinearElementBuild& build)
    : m_moveEnds(build.moveEnds), m_moves(build.moveEnds.size()), m_toolChanges(toolpath.toolChanges)
{
    const double total = toolpath.TotalDistance();
    for (std::size_t move = 0; move < m_moves.size(); ++move)
    {
        // A move without elements has `first` equal to its end; the comparison below then keeps it
        // from reading the header of a later move's element, or past the array.
        const std::uint32_t first = FirstElementOf(move);
        m_moves[move] = {.endDistance = total > kNoLength ? toolpath.distances[move] / total : 0.0,
                         .hasArcHeader = first < m_moveEnds[move] && build.elements[first].IsArcHeader(),
                         .turning = IsLatheMove(toolpath.flags[move])};
    }
}

// A move past the last one yields the element count, so the result can also serve as an exclusive
// end.
std::uint32_t ElementMap::FirstElementOf(std::size_t move) const
{
    return move == 0 || m_moveEnds.empty() ? 0 : m_moveEnds[std::min(move, m_moveEnds.size()) - 1];
}

// Finds the first move whose end lies beyond the element, which skips moves without elements: with
// ends 3, 3, 7, element 3 belongs to move 2. Elements past the end go to the last move. An empty
// map has no move to give, so callers must rule that out first.
std::uint32_t ElementMap::MoveOf(std::uint32_t element) const
{
    const auto move = std::ranges::upper_bound(m_moveEnds, element) - m_moveEnds.begin();
    return static_cast<std::uint32_t>(std::min(move, std::ssize(m_moveEnds) - 1));
}

ElementMap::Steps ElementMap::StepsOf(std::uint32_t move) const
{
    // The header is left out of the travel. It is only flagged on a move that has an element, so
    // the count cannot drop below zero.
    const std::uint32_t first = FirstElementOf(move) + (m_moves[move].hasArcHeader ? 1 : 0);
    return {first, m_moveEnds[move] - first};
}

ElementTarget ElementMap::TargetAt(int move, double distance) const
{
    // Written as a negation so that a NaN distance also ends up at the start.
    if (move < 0 || !(distance > 0.0))
        return {};

    // The end of the toolpath includes the last moves that only turn the tool.
    if (distance >= 1.0 || move >= std::ssize(m_moves))
        return {ElementCount(), 0.0f};

    // A move without length has no fraction to work out; its target is its first element, with
    // nothing of the move cut yet.
    const double start = StartDistance(move);
    const double length = m_moves[move].endDistance - start;
    if (length <= kNoLength)
        return {FirstElementOf(move), 0.0f};

    // The steps of a move count as equally long. With 4 steps from element 10 and a move from 0.2
    // to 0.6, distance 0.45 is 0.625 of the move, or 2.5 steps: element 12, fraction 0.5.
    const Steps steps = StepsOf(move);
    const double stepsDone = steps.count * std::clamp((distance - start) / length, 0.0, 1.0);
    const double wholeSteps = std::floor(stepsDone);
    return {steps.first + static_cast<std::uint32_t>(wholeSteps), static_cast<float>(stepsDone - wholeSteps)};
}

double ElementMap::DistanceAt(std::uint32_t element) const
{
    // The check also keeps an empty map away from `MoveOf`.
    return element < ElementCount() ? m_moves[MoveOf(element)].endDistance : 1.0;
}

std::vector<std::uint16_t> ElementMap::BuildElementToolIndices(const ToolIdMap& toolIndices) const
{
    std::vector<std::uint16_t> indices(ElementCount(), 0);
    for (std::size_t change = 0; change < m_toolChanges.size(); ++change)
    {
        // Each tool holds until the next change and the last one to the end. Of two changes at the
        // same move, the first fills an empty range and the second applies.
        const bool isLast = change + 1 == m_toolChanges.size();
        const std::uint32_t first = FirstElementOf(m_toolChanges[change].firstMove);
        const std::uint32_t end = isLast ? ElementCount() : FirstElementOf(m_toolChanges[change + 1].firstMove);
        const auto tool = toolIndices.find(m_toolChanges[change].toolId);
        // An index that does not fit below the marker is treated as unknown, since narrowing it to
        // 16 bits would turn it into another tool's index.
        const bool isKnown = tool != toolIndices.end() && tool->second < kUnknownTool;
        // `std::max` keeps the range from running backwards when a change lies before its
        // predecessor.
        std::fill(indices.begin() + first, indices.begin() + std::max(first, end),
                  isKnown ? static_cast<std::uint16_t>(tool->second) : kUnknownTool);
    }
    return indices;
}

std::vector<bool> ElementMap::BuildTurningBits() const
{
    // `resize` gives the value only to the bits it adds: ends 2 and 5 with flags false and true
    // yield 0, 0, 1, 1, 1.
    std::vector<bool> bits;
    for (std::size_t move = 0; move < m_moves.size(); ++move)
        bits.resize(m_moveEnds[move], m_moves[move].turning);
    return bits;
}

// Changes whose tool is not in the table are skipped, so positions in the result need not match
// those of the tool changes.
std::vector<int> ElementMap::ToolSequence(const ToolIdMap& toolIndices) const
{
    std::vector<int> sequence;
    for (const ToolChangeRecord& change : m_toolChanges)
        if (const auto tool = toolIndices.find(change.toolId); tool != toolIndices.end())
            sequence.push_back(static_cast<int>(tool->second));
    return sequence;
}

std::vector<std::uint32_t> ElementMap::OperationBoundaries(std::span<const OperationRecord> operations) const
{
    // There is one entry for each operation. One that ends with the toolpath gets a boundary that
    // even the end target of `TargetAt`, the element count, does not reach.
    std::vector<std::uint32_t> boundaries;
    for (const OperationRecord& operation : operations)
        boundaries.push_back(operation.endMove < m_moves.size() ? FirstElementOf(operation.endMove)
                                                                : ElementCount() + 1);
    return boundaries;
}

std::vector<std::uint32_t> ElementMap::MapElementsToMoves(std::span<const std::uint32_t> elements) const
{
    std::vector<std::uint32_t> moves;
    if (m_moves.empty())
        return moves;
    // Only the last move added is compared, so the elements must ascend for each move to appear
    // once.
    for (const std::uint32_t element : elements)
        if (const std::uint32_t move = MoveOf(element); moves.empty() || moves.back() != move)
            moves.push_back(move);
    return moves;
}

std::vector<DistanceRange> ElementMap::ContactsToTimes(std::span<const ContactRange> contacts) const
{
    std::vector<DistanceRange> ranges;
    if (m_moves.empty())
        return ranges;

    // These carry the previous contact into the next round; the contacts must ascend by element
    // for the joining to work.
    std::uint32_t previousMove = 0;
    std::uint32_t rangeFirstMove = 0;
    double previousLast = 0.0;
    for (const ContactRange& contact : contacts)
    {
        const std::uint32_t move = MoveOf(contact.element);
        const Steps steps = StepsOf(move);
        const auto alongMove = [&](float fraction)
        {
            // The sum starts as a double, so an arc header, one before the first step, gives a
            // negative value that is clamped to 0 instead of wrapping around. With 4 steps from
            // element 10, fraction 0.5 of element 12 is 2.5 / 4 = 0.625.
            const double stepsDone = double{fraction} + contact.element - steps.first;
            return std::clamp(stepsDone / std::max(steps.count, 1u), 0.0, 1.0);
        };
        const double first = alongMove(contact.first);
        const double last = alongMove(contact.last);

        const bool runsOn =
            move == previousMove + 1 && first <= kFractionTolerance && previousLast >= 1.0 - kFractionTolerance;
        // Contacts of the same move are joined even across a gap: 0.1 to 0.2 and 0.8 to 0.9 become
        // one stretch from 0.1 to 0.9. The test for an empty list must stay, because
        // `previousMove` starts at 0 and a contact on move 0 would otherwise extend a range that
        // does not exist.
        if (ranges.empty() || !(move == previousMove || runsOn))
        {
            ranges.push_back({.start = std::lerp(StartDistance(move), m_moves[move].endDistance, first)});
            rangeFirstMove = move;
        }

        DistanceRange& range = ranges.back();
        range.end = std::lerp(StartDistance(move), m_moves[move].endDistance, last);
        // Within one move the middle is halfway; once the stretch runs on, it is the end of its
        // first move, however far it goes.
        range.middle = move == rangeFirstMove ? 0.5 * (range.start + range.end) : m_moves[rangeFirstMove].endDistance;
        previousMove = move;
        previousLast = last;
    }
    return ranges;
}

// Replaces only the move lists; `ConvertContacts` replaces the contact lists, so the two may run
// in either order.
void ElementMap::ConvertCuts(const CutElementLists& cuts, CutEventLists& events) const
{
    events.rapidMoves = MapElementsToMoves(cuts.rapids);
    events.flaggedRapidMoves = MapElementsToMoves(cuts.flaggedRapids);
    events.stoppedSpindleMoves = MapElementsToMoves(cuts.spindleStopped);
}

void ElementMap::ConvertContacts(const PartContacts& contacts, CutEventLists& events) const
{
    events.holderContacts = ContactsToTimes(contacts.holder);
    events.shaftContacts = ContactsToTimes(contacts.shaft);
    events.shoulderContacts = ContactsToTimes(contacts.shoulder);
    events.spindleContacts = ContactsToTimes(contacts.spindle);
}

} // namespace Ostrel
