/*
 * Stores a toolpath in two parts: for each move the values that differ from the move before, and a
 * list of items such as tool changes and texts, each with the range of moves it holds for.
 * CaptureToolpath keeps the toolpath locked while it builds both, so they describe the same state.
 * One DeltaCoder goes through all moves from first to last. Each change list depends on the values
 * it remembers, so moves cannot be skipped, reordered or encoded separately.
 */
#include "Ostrel/session/Capture.h"
#include "Ostrel/toolpath/ToolpathData.h"

#include <utility>

namespace Ostrel
{
namespace
{

/// The ids of the per-move values. A point takes three in a row.
enum class MoveField : std::uint8_t
{
    End = 0,
    ToolAxis = 3,
    ArcCenter = 6,
    ArcAxis = 9,
    SecondaryEnd = 12,
    SecondaryToolAxis = 15,
    SecondaryArcCenter = 18,
    SecondaryArcAxis = 21,
    Type = 24,
    Distance = 25,
    Feed = 26,
    SpindleSpeed = 27,
    Time = 28,
    LineNumber = 29,
    EntityId = 30,
    Flags = 31,
    AppliedOffset = 32,
    Auxiliary = 35,
    // Not a field but the size of the table of last values. Auxiliary takes 35 to 37, which makes
    // 38.
    Count = 38
};

// Stored by position, from ToolChange as 0 to PositionOffset as 11, so a new kind belongs at the
// end.
enum class ItemKind : std::uint32_t
{
    ToolChange,
    Operation,
    Orientation,
    CoolantText,
    CycleText,
    OperationName,
    Marker,
    PartMotion,
    FixtureMotion,
    StockMotion,
    NamedMotion,
    PositionOffset
};

// Keeps the five lowest bits: flags of 0x25 are stored as 0x05. A change in the higher bits alone
// adds no record.
constexpr std::uint8_t kStoredFlagBits = 0x1F;
constexpr std::size_t kPayloadSize = sizeof(ToolpathItemRecord::payload);

/// Turns the values of the moves, given in order, into the changes from one move to the next.
class DeltaCoder
{
public:
    // Must be called once for each index in rising order. The secondary moves and the lists read
    // without a size test need an entry for every move. The result is a copy, so the member can be
    // cleared and its memory used again for the next move.
    std::vector<MoveChangeRecord> Encode(const ToolpathLists& path, std::size_t index)
    {
        using enum MoveField;
        m_changes.clear();

        const ToolpathMove& move = path.moves[index];
        PutGeometry(move, End, ToolAxis, ArcCenter, ArcAxis);
        // Types beyond ArcCounterClockwise are stored as 0.
        PutInteger(Type, move.type <= MoveType::ArcCounterClockwise ? static_cast<std::uint32_t>(move.type) : 0);
        PutGeometry(path.secondaryMoves[index], SecondaryEnd, SecondaryToolAxis, SecondaryArcCenter, SecondaryArcAxis);
        PutReal(Distance, path.distances[index]);
        PutReal(Feed, path.feeds[index]);
        PutReal(SpindleSpeed, path.spindleSpeeds[index]);
        PutReal(Time, path.times[index]);
        PutInteger(LineNumber, path.lineNumbers[index]);
        PutInteger(EntityId, path.entityIds[index]);
        PutInteger(Flags, path.flags[index] & kStoredFlagBits);
        // This list and the next are optional. Unless it has one entry per move it is left out,
        // and its fields never appear in the changes.
        if (path.appliedOffsets.size() == path.moves.size())
            PutPoint(AppliedOffset, path.appliedOffsets[index]);
        if (path.auxiliaryTriples.size() == path.moves.size())
            PutPoint(Auxiliary, path.auxiliaryTriples[index]);
        return m_changes;
    }

private:
    void PutGeometry(const ToolpathMove& move, MoveField end, MoveField toolAxis, MoveField center, MoveField arcAxis)
    {
        PutPoint(end, EndOf(move));
        PutPoint(toolAxis, ToolAxisOf(move));
        // A straight move leaves the last center and axis as they are. If arc, line, arc share one
        // center, the second arc writes no center again.
        if (IsArc(move.type))
        {
            PutPoint(center, ToVector(move.arcCenter));
            PutPoint(arcAxis, ToVector(move.arcAxis));
        }
    }

    void PutPoint(MoveField first, const glm::dvec3& point)
    {
        // Each coordinate is a field of its own, so only those that changed are written. For
        // ArcCenter, which is 6, the fields are 6, 7 and 8.
        for (int axis = 0; axis < 3; ++axis)
            PutReal(static_cast<MoveField>(static_cast<int>(first) + axis), point[axis]);
    }

    // Compares and stores the exact bits, so nothing is rounded. It also means that 0.0 and -0.0
    // count as different, while a NaN with the same bits counts as unchanged.
    void PutReal(MoveField field, double value) { PutInteger(field, std::bit_cast<std::uint64_t>(value)); }

    void PutInteger(MoveField field, std::uint64_t value)
    {
        // Remembers the new value and compares the old one in a single step. Feeds of 500, 500 and
        // 800 give a record for the first move, none for the second and one for the third.
        if (std::exchange(m_last[static_cast<std::size_t>(field)], value) != value)
            m_changes.emplace_back(field, value);
    }

    // Starts with all zeros, so the first move lists only its values that are not zero. A reader
    // has to start from zeros as well.
    std::array<std::uint64_t, static_cast<std::size_t>(MoveField::Count)> m_last{};
    std::vector<MoveChangeRecord> m_changes;
};

// A motion entry names its first move differently from the other records. This overload is
// preferred to the generic one below, which lets addList treat both alike.
std::uint32_t FirstMoveOf(const MotionEntry& entry)
{
    return entry.move;
}

std::uint32_t FirstMoveOf(const auto& record)
{
    return record.firstMove;
}

auto PayloadOf(const ToolChangeRecord& change)
{
    return change.toolId;
}

const auto& PayloadOf(const ToolOrientationRecord& orientation)
{
    return orientation.m;
}

// The limit is the payload size in char16_t units, so a text can never outgrow the payload.
auto PayloadOf(const MoveTextRecord& record)
{
    return Terminated<kPayloadSize / sizeof(char16_t)>(TextOf(record));
}

auto PayloadOf(const MotionEntry& entry)
{
    return glm::dmat4(entry.matrix);
}

auto PayloadOf(const PositionOffsetRecord& record)
{
    return glm::dvec3(record.offset[0], record.offset[1], record.offset[2]);
}

std::vector<ToolpathItemRecord> CaptureItems(const ToolpathLists& path)
{
    std::vector<ToolpathItemRecord> items;
    // Takes any number of payload values, including none, which is how markers are added.
    const auto add =
        [&](ItemKind kind, std::uint32_t first, std::uint32_t end, std::uint64_t key, const auto&... payload)
    {
        items.push_back(
            {static_cast<std::uint32_t>(kind), first, end, Pack<sizeof key>(key), Pack<kPayloadSize>(payload...)});
    };

    // Each record of these lists holds up to the next one.
    const auto addList = [&](ItemKind kind, const auto& records, std::uint64_t key = 0)
    {
        for (std::size_t i = 0; i < records.size(); ++i)
        {
            // The end is the first move that no longer belongs to the record. With 100 moves and
            // records starting at 0 and 40, the ranges are 0 to 40 and 40 to 100.
            const auto end = i + 1 < records.size() ? FirstMoveOf(records[i + 1]) : path.moves.size();
            add(kind, FirstMoveOf(records[i]), static_cast<std::uint32_t>(end), key, PayloadOf(records[i]));
        }
    };

    addList(ItemKind::ToolChange, path.toolChanges);
    // An operation knows only where it ends, so its start is the end of the one before. Ends of 10
    // and 25 give 0 to 10 and 10 to 25.
    for (std::uint32_t first = 0; const OperationRecord& operation : path.operations)
        add(ItemKind::Operation, std::exchange(first, operation.endMove), operation.endMove, 0, operation.number);
    addList(ItemKind::Orientation, path.orientations);
    addList(ItemKind::CoolantText, path.coolantTexts);
    addList(ItemKind::CycleText, path.cycleTexts);
    addList(ItemKind::OperationName, path.operationNames);
    // A marker stands at one move and has no length, so both ends of its range are equal.
    for (const std::uint32_t move : path.markers)
        add(ItemKind::Marker, move, move, 0);
    addList(ItemKind::PartMotion, path.motionTrack.Part());
    addList(ItemKind::FixtureMotion, path.motionTrack.Fixture());
    addList(ItemKind::StockMotion, path.motionTrack.Stock());
    // Each timeline is added by itself, so its last entry holds to the end of the path and not to
    // the start of the next timeline. The name becomes the key, which is 0 for the other kinds.
    for (const auto& [name, timeline] : path.motionTrack.Named())
        addList(ItemKind::NamedMotion, timeline, name);
    addList(ItemKind::PositionOffset, path.positionOffsets);
    return items;
}

} // namespace

SessionToolpath CaptureToolpath(const ToolpathData& toolpath)
{
    // Held until the function returns, because the items and the moves are read one after the
    // other.
    const auto lock = toolpath.Lock();
    SessionToolpath record{.items = CaptureItems(toolpath)};
    record.changeLists.reserve(toolpath.moves.size());
    DeltaCoder coder;
    for (std::size_t move = 0; move < toolpath.moves.size(); ++move)
        record.changeLists.push_back(coder.Encode(toolpath, move));
    return record;
}

} // namespace Ostrel
