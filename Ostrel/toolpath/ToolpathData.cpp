/*
 * Keeps the host's toolpath as lists with an entry for each move, beside lists of records that
 * hold from a move on. SetToolpath copies it all; ApplyPositionOffsets then shifts the moves in
 * place and remembers by how much, so that the shift can be taken off again. New tool orientations
 * make applied offsets stale until the next ApplyPositionOffsets. Methods call one another with
 * the lock held, so Lock() must let a thread that has it take it again.
 */
#include "Ostrel/toolpath/ToolpathData.h"

#include "Ostrel/kinematics/RotaryTransform.h"
#include "Ostrel/toolpath/InForce.h"
#include "Quarrix/Source/math/Fnv1a.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <numeric>
#include <utility>

namespace Ostrel
{
namespace
{

constexpr double kDefaultFeed = 1000.0;
constexpr double kDefaultSpindleSpeed = 3000.0;
constexpr double kSlowestFeed = 1e-9;
constexpr float kSmallestOffset = 1e-7f;
constexpr std::uint8_t kFirstToolColorSlot = 2;
constexpr std::uint8_t kToolColorSlotCount = 6;

template <class T>
void Copy(std::vector<T>& list, const CountedList<T>& given)
{
    list.assign(given.begin(), given.end());
}

// A null pointer means that the host gave no such list. It still gets an entry for each move, so
// that it can be indexed by move without a check.
template <class T>
void CopyOrFill(std::vector<T>& list, const T* given, std::size_t count, T fallback)
{
    if (given)
        list.assign(given, given + count);
    else
        list.assign(count, fallback);
}

void CopyOrNumber(std::vector<std::uint32_t>& list, const std::uint32_t* given, std::size_t count)
{
    CopyOrFill(list, given, count, 0u);
    if (!given)
        std::iota(list.begin(), list.end(), 0u);
}

// A text that fills its array has no terminator; the view then takes all N characters and does not
// read on.
template <class Char, std::size_t N>
std::basic_string_view<Char> UpToTerminator(const Char (&text)[N])
{
    return {text, std::find(text, text + N, Char{})};
}

/// Adds up what `amount` makes of each move's length.
template <class Amount>
std::vector<double> Accumulate(const std::vector<ToolpathMove>& moves, Amount amount)
{
    // The first move has no start point and counts 0. Lengths of 10 and 5 after it give the totals
    // 0, 10, 15.
    std::vector<double> totals(moves.size(), 0.0);
    for (std::size_t i = 1; i < moves.size(); ++i)
        totals[i] = totals[i - 1] + amount(i, MoveLength(moves[i], EndOf(moves[i - 1])));
    return totals;
}

// The arc centre goes along with the end, which keeps the radius at the end. The arc's start
// belongs to the move before and shifts with that move's own offset.
void Shift(ToolpathMove& move, const glm::dvec3& offset)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        move.end[axis] += offset[axis];
        move.arcCenter[axis] += offset[axis];
    }
}

bool IsNegligible(const PositionOffsetRecord& record)
{
    return std::ranges::all_of(record.offset, [](float value) { return std::abs(value) <= kSmallestOffset; });
}

} // namespace

void ToolpathData::SetToolpath(const HostToolpath& toolpath)
{
    const auto lock = Lock();
    // The moves come first: the records turn some of them into jumps, which have no length, and
    // the totals must be made before that.
    CopyMoves(toolpath);
    CopyRecords(toolpath);

    // The moves are fresh copies, so the old offsets are forgotten, not subtracted;
    // RemovePositionOffsets would shift the new moves by what was added to the old ones.
    appliedOffsets.clear();
    m_offsetsCurrent = false;
    m_largestTurningRadius.reset();
    m_changed = true;
}

void ToolpathData::CopyMoves(const HostToolpath& toolpath)
{
    Copy(moves, toolpath.moves);
    const std::size_t count = moves.size();

    // Without a list of their own, the secondary moves are copied here, before tool changes and
    // offsets alter `moves`, and so keep the host's types and points.
    const ToolpathMove* secondary = toolpath.secondaryMoves ? toolpath.secondaryMoves : moves.data();
    secondaryMoves.assign(secondary, secondary + count);
    CopyOrNumber(entityIds, toolpath.entityIds, count);
    CopyOrNumber(lineNumbers, toolpath.lineNumbers, count);
    CopyOrFill(feeds, toolpath.feeds, count, kDefaultFeed);
    CopyOrFill(spindleSpeeds, toolpath.spindleSpeeds, count, kDefaultSpindleSpeed);
    CopyOrFill(flags, toolpath.flags, count, std::uint8_t{0});
    feedGiven = toolpath.feeds != nullptr;
    spindleGiven = toolpath.spindleSpeeds != nullptr;

    if (toolpath.distances)
        distances.assign(toolpath.distances, toolpath.distances + count);
    else
        ComputeCumulativeDistances();

    // ComputeCumulativeTimes divides by the feeds, which must be filled by now.
    if (toolpath.times)
        times.assign(toolpath.times, toolpath.times + count);
    else
        ComputeCumulativeTimes();

    if (toolpath.auxiliaryTriples)
    {
        auxiliaryTriples.resize(count);
        for (std::size_t i = 0; i < count; ++i)
            auxiliaryTriples[i] = ToVector(toolpath.auxiliaryTriples[i].values);
    }
}

void ToolpathData::CopyRecords(const HostToolpath& toolpath)
{
    // A tool's first move becomes a jump only now: the way there still takes its time.
    toolChanges.clear();
    for (const HostToolChange& change : toolpath.toolChanges)
    {
        toolChanges.push_back({Qrx::Fnv1a(UpToTerminator(change.name)), change.firstMove});
        // A change past the last move keeps its record but has no move to alter.
        if (change.firstMove < moves.size())
            moves[change.firstMove].type = MoveType::Jump;
    }

    Copy(operations, toolpath.operations);
    // Flags already there survive by index when a new toolpath arrives; only operations beyond the
    // old count start as visible.
    operationVisibility.resize(operations.size(), true);
    Copy(orientations, toolpath.orientations);
    Copy(cycleTexts, toolpath.cycleTexts);
    Copy(coolantTexts, toolpath.coolantTexts);
    Copy(operationNames, toolpath.operationNames);
    Copy(markers, toolpath.markers);
    Copy(positionOffsets, toolpath.positionOffsets);
    motionTrack.Fill({toolpath.motions.begin(), toolpath.motions.end()});
}

void ToolpathData::ComputeCumulativeDistances()
{
    distances = Accumulate(moves, [](std::size_t, double length) { return length; });
}

void ToolpathData::ComputeCumulativeTimes()
{
    // A feed that is zero, negative or NaN fails the comparison and gives way to the default: a
    // length of 500 at feed 0 takes 500 / 1000 = 0.5.
    times = Accumulate(moves, [this](std::size_t move, double length)
                       { return length / (feeds[move] > kSlowestFeed ? feeds[move] : kDefaultFeed); });
}

void ToolpathData::Clear()
{
    const auto lock = Lock();
    // The lists not named here become empty. The new value is complete before it is assigned, so
    // the object can hand its own lists through it.
    static_cast<ToolpathLists&>(*this) = {.auxiliaryTriples = std::move(auxiliaryTriples),
                                          .operationVisibility = std::move(operationVisibility),
                                          .feedGiven = feedGiven,
                                          .spindleGiven = spindleGiven};
    m_offsetsCurrent = true;
    m_largestTurningRadius.reset();
    m_changed = true;
}

void ToolpathData::ApplyPositionOffsets(RotaryTransform rotary)
{
    const auto lock = Lock();
    // Marks the offsets as applied and leaves if they already were, so that repeated calls do not
    // add them twice.
    if (std::exchange(m_offsetsCurrent, true))
        return;

    // The old offsets come off before the early return below, which leaves the moves as the host
    // gave them when the new ones are all negligible.
    RemovePositionOffsets();
    m_largestTurningRadius.reset();
    if (std::ranges::all_of(positionOffsets, IsNegligible))
        return;

    // Either empty, when no offset is applied, or one entry for each move; ReapplyPositionOffsets
    // and SetToolOrientations test for that.
    appliedOffsets.assign(moves.size(), glm::vec3(0.0f));
    for (std::uint32_t move = 0; move < moves.size(); ++move)
    {
        // Moves before the first record get no offset, and a negligible record ends the one
        // before: with an offset from move 10 and zeros from move 20, moves 10 to 19 are shifted.
        const int record = LastBeginningBy(positionOffsets, move, &PositionOffsetRecord::firstMove);
        if (record < 0 || IsNegligible(positionOffsets[record]))
            continue;

        const glm::dvec3 inToolFrame = glm::make_vec3(positionOffsets[record].offset);
        // The offset is given in the tool's frame: the tool orientation turns it first, then the
        // rotation that belongs to the move's axis.
        const glm::dmat3 rotation(rotary.GetMatrix(ToolAxisOf(moves[move])));
        // The rounded offset is the one that is added, so that taking it off again gives back the host's move.
        appliedOffsets[move] = rotation * (OrientationInForce(orientations, move) * inToolFrame);
        Shift(moves[move], appliedOffsets[move]);
    }
}

void ToolpathData::ReapplyPositionOffsets(RotaryTransform rotary)
{
    const auto lock = Lock();
    // With nothing applied the flag stays as it is, so offsets still waiting are applied and
    // negligible ones are not looked at again.
    if (!appliedOffsets.empty())
        m_offsetsCurrent = false;
    ApplyPositionOffsets(std::move(rotary));
}

void ToolpathData::RemovePositionOffsets()
{
    for (std::size_t move = 0; move < appliedOffsets.size(); ++move)
        Shift(moves[move], -appliedOffsets[move]);
    appliedOffsets.clear();
}

void ToolpathData::SetToolOrientations(const ToolIdMap& toolIndices, std::span<const ToolOrientation> toolOrientations)
{
    const auto lock = Lock();
    // Built apart from `orientations`, because GetToolOrientationAt still reads the old list below
    // for tools without an orientation of their own.
    std::vector<ToolOrientationRecord> records;
    // When no tool change covers move 0, a record for the stretch before the first change leads
    // the list.
    if (toolChanges.empty() || toolChanges.front().firstMove > 0)
    {
        const bool startGiven = !orientations.empty() && orientations.front().firstMove == 0;
        records.push_back(startGiven ? orientations.front() : ToolOrientationRecord{});
    }

    for (const ToolChangeRecord& change : toolChanges)
    {
        const auto tool = toolIndices.find(change.toolId);
        const bool hasOwn =
            tool != toolIndices.end() && tool->second < toolOrientations.size() && toolOrientations[tool->second].valid;
        const glm::dmat3 matrix =
            hasOwn ? glm::make_mat3(toolOrientations[tool->second].m.data()) : GetToolOrientationAt(change.firstMove);

        ToolOrientationRecord record{.firstMove = change.firstMove};
        std::copy_n(glm::value_ptr(matrix), std::size(record.m), record.m);
        // A record equal to the one before it is dropped, since the earlier one simply stays in
        // force.
        if (records.empty() || !std::ranges::equal(records.back().m, record.m))
            records.push_back(record);
    }

    orientations = std::move(records);
    if (!appliedOffsets.empty())
        m_offsetsCurrent = false;
}

bool ToolpathData::TakeChanged()
{
    const auto lock = Lock();
    // Reading clears the flag under the same lock, so a change is reported to one caller only.
    return std::exchange(m_changed, false);
}

int ToolpathData::MoveCount() const
{
    const auto lock = Lock();
    return static_cast<int>(moves.size());
}

bool ToolpathData::HasTurningMoves() const
{
    const auto lock = Lock();
    return std::ranges::any_of(flags, [](std::uint8_t bits) { return bits & MoveFlag::Turning; });
}

double ToolpathData::LargestTurningRadius() const
{
    const auto lock = Lock();
    // The radius is kept until the moves change. Code that alters `moves` or `flags` must reset
    // it, as SetToolpath, Clear and ApplyPositionOffsets do.
    if (!m_largestTurningRadius)
    {
        double radius = 0.0;
        for (std::size_t i = 0; i < moves.size(); ++i)
            if ((flags[i] & MoveFlag::Turning) && moves[i].type != MoveType::Rapid)
                radius = std::max(radius, std::abs(EndOf(moves[i]).x));
        m_largestTurningRadius = radius;
    }
    return *m_largestTurningRadius;
}

// Here the first record also holds before it begins, unlike in OrientationInForce: with a first
// record at move 10, move 4 gets that record's matrix here and the identity there.
glm::dmat3 ToolpathData::GetToolOrientationAt(std::uint32_t move) const
{
    const auto lock = Lock();
    const int record = FindToolOrientation(move);
    return record < 0 ? glm::dmat3(1.0) : glm::make_mat3(orientations[record].m);
}

int ToolpathData::FindToolOrientation(std::uint32_t move) const
{
    const auto lock = Lock();
    return FindRecordInForce(orientations, move);
}

int ToolpathData::FindToolChange(std::uint32_t move) const
{
    const auto lock = Lock();
    return FindRecordInForce(toolChanges, move);
}

std::uint64_t ToolpathData::GetToolIdAt(std::uint32_t move) const
{
    const auto lock = Lock();
    const int change = FindToolChange(move);
    return change < 0 ? 0 : toolChanges[change].toolId;
}

// Gives a tool index for each stretch between tool changes, -1 while no tool is known. A change at
// move 0 has no stretch before it, and an unknown id keeps the index before it: changes at move 0
// to index 3, at 50 to an unknown tool and at 90 to index 1 give 3, 3, 1.
std::vector<int> ToolpathData::GetToolIndices(const ToolIdMap& toolIndices) const
{
    const auto lock = Lock();
    std::vector<int> stretches;
    int current = -1;
    for (const ToolChangeRecord& change : toolChanges)
    {
        if (change.firstMove != 0)
            stretches.push_back(current);
        if (const auto tool = toolIndices.find(change.toolId); tool != toolIndices.end())
            current = static_cast<int>(tool->second);
    }
    stretches.push_back(current);
    return stretches;
}

glm::dmat3 OrientationInForce(const std::vector<ToolOrientationRecord>& records, std::uint32_t move)
{
    const int record = LastBeginningBy(records, move, &ToolOrientationRecord::firstMove);
    return record < 0 ? glm::dmat3(1.0) : glm::make_mat3(records[record].m);
}

int FindMoveTextRecord(const std::vector<MoveTextRecord>& records, std::uint32_t move)
{
    return FindRecordInForce(records, move);
}

std::u16string_view TextOf(const MoveTextRecord& record)
{
    return UpToTerminator(record.text);
}

// The result is indexed by tool and never empty. Tools take slots 2 to 7 in the order of first
// appearance, and the seventh starts again at 2. For the indices 4, 0, 4, tool 4 gets slot 2, tool
// 0 gets slot 3, and tools 1 to 3 keep kNoColorSlot.
std::vector<std::uint8_t> AssignToolColorSlots(std::span<const int> toolIndices)
{
    const int largest = toolIndices.empty() ? 0 : std::max(std::ranges::max(toolIndices), 0);
    std::vector<std::uint8_t> slots(static_cast<std::size_t>(largest) + 1, kNoColorSlot);
    int assigned = 0;
    for (const int tool : toolIndices)
        if (tool >= 0 && slots[tool] == kNoColorSlot)
            slots[tool] = static_cast<std::uint8_t>(kFirstToolColorSlot + assigned++ % kToolColorSlotCount);
    return slots;
}

} // namespace Ostrel
