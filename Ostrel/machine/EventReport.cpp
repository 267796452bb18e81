/*
 * Turns the raw findings of a collision run into report items and converts those to the host's
 * format. Solid pairs and tool contacts arrive as stretches of distance, which AddStretch cuts
 * wherever the mark of the moves changes; offending moves arrive as indices, which MoveRunItems
 * joins into runs. BuildEventReport gathers both under the toolpath's lock, one type of event
 * after another, and thins them out unless everything is to be reported. The ToHostItem overloads
 * then work on single entries without the toolpath.
 */
#include "Ostrel/machine/EventReport.h"

#include "Ostrel/host/Text.h"
#include "Ostrel/toolpath/ToolpathData.h"

#include <cstring>

namespace Ostrel
{
namespace
{

using Items = std::vector<EventReportItem>;

// A move outside the flag list, such as -1, counts as unmarked.
bool IsMarked(const ToolpathData& toolpath, int move)
{
    return move >= 0 && move < std::ssize(toolpath.flags) && (toolpath.flags[move] & MoveFlag::Marked) != 0;
}

/// Appends the stretch from `start` to `end`, as one item for each run of moves that are marked alike.
void AddStretch(const ToolpathData& toolpath, EventReportItem item, double start, double end, Items& items)
{
    int first = toolpath.FindMoveAtDistance(start);
    const int last = toolpath.FindMoveAtDistance(end);
    // The lambda sees `start` and `first` by reference, so each piece begins where the loop below
    // last set them.
    const auto addPiece = [&](int lastMove, double pieceEnd)
    {
        item.start = {start, toolpath.TimeAtDistanceRunStart(start), toolpath.FirstIdAt(first),
                      toolpath.SecondIdAt(first)};
        item.end = {pieceEnd, toolpath.TimeAtDistance(pieceEnd), toolpath.FirstIdAt(lastMove),
                    toolpath.SecondIdAt(lastMove)};
        item.marked = IsMarked(toolpath, first);
        items.push_back(item);
    };

    // For a stretch over moves 4 to 7 with 6 and 7 marked, the loop closes a piece at the end of
    // move 5, and the call after it adds the marked piece from there to `end`.
    for (int move = first + 1; move <= last; ++move)
    {
        if (IsMarked(toolpath, move) == IsMarked(toolpath, first))
            continue;
        // A stretch that begins with a move is found at the very end of the move before, of which it holds nothing.
        if (const double boundary = toolpath.NormalizedDistanceAt(move - 1); boundary > start)
        {
            addPiece(move - 1, boundary);
            start = boundary;
        }
        // This happens even when no piece was added: the empty lead is dropped, and the next piece
        // takes its mark and ids from this move.
        first = move;
    }
    // The last piece is added unconditionally, so a stretch yields at least one item even when it
    // has no length.
    addPiece(last, end);
}

EventReportItem ItemOfType(CollisionType type)
{
    EventReportItem item;
    item.type = type;
    return item;
}

bool IsToolOrWorkpiece(const CollisionSide& side)
{
    return side.kind == CollisionSideKind::Workpiece || side.kind == CollisionSideKind::Tool;
}

void AddPairCollisions(const ToolpathData& toolpath, const PairCollisions& collisions,
                       const CollisionDetectionSettings& settings, const UiLabelTable& labels, Items& items)
{
    for (const auto& [solids, intervals] : collisions.pairs)
    {
        // Both sides must be tool or workpiece for the pair to be skipped; a tool against a
        // machine part is still reported in this mode.
        if (settings.mode == CollisionMode::ToolWorkpieceOff && IsToolOrWorkpiece(solids.first) &&
            IsToolOrWorkpiece(solids.second))
            continue;

        EventReportItem item = ItemOfType(CollisionType::PartPair);
        item.firstLabel = CollisionSideLabel(solids.first, labels);
        item.secondLabel = CollisionSideLabel(solids.second, labels);
        for (const CollisionInterval& interval : intervals)
        {
            // Intervals count in steps: with a step of 0.001, 200 to 250 becomes the stretch from
            // 0.2 to 0.25.
            AddStretch(toolpath, item, interval.first * collisions.step, interval.last * collisions.step, items);
            // The limit is one interval for each pair, not one item: that interval may still give
            // several pieces if its marks change.
            if (!settings.reportAll)
                break;
        }
    }
}

Items ContactItems(const ToolpathData& toolpath, CollisionType type, std::span<const DistanceRange> contacts)
{
    Items items;
    for (const DistanceRange& contact : contacts)
        AddStretch(toolpath, ItemOfType(type), contact.start, contact.end, items);
    return items;
}

/// One item for each run of consecutive moves that are marked alike.
Items MoveRunItems(const ToolpathData& toolpath, CollisionType type, std::span<const uint32_t> moves)
{
    // Distance and time come from the end of `move`, the ids from `namedMove`. A run thus starts
    // where the move before it ends, yet names its own first move.
    const auto endOfMove = [&toolpath](int move, int namedMove)
    {
        return ToolpathPlace{toolpath.NormalizedDistanceAt(move), toolpath.CumulativeTime(move),
                             toolpath.FirstIdAt(namedMove), static_cast<uint32_t>(namedMove)};
    };

    Items items;
    for (const uint32_t index : moves)
    {
        const int move = static_cast<int>(index);
        // Flagged rapids all count as marked, so only a gap in the indices splits their runs.
        const bool marked = type == CollisionType::FlaggedRapid || IsMarked(toolpath, move);
        // `secondId` holds the index of the run's last move. Indices 3, 4, 5 and 9 with equal
        // marks give two items, 3 to 5 and 9 alone; this relies on the list being in ascending
        // order.
        if (items.empty() || items.back().end.secondId + 1 != index || items.back().marked != marked)
        {
            items.push_back(ItemOfType(type));
            items.back().start = endOfMove(move - 1, move);
            items.back().marked = marked;
        }
        items.back().end = endOfMove(move, move);
    }
    return items;
}

} // namespace

std::vector<EventReportItem> BuildEventReport(const ToolpathData& toolpath, const PairCollisions& collisions,
                                              const CutEventLists& events, const CollisionDetectionSettings& settings,
                                              const UiLabelTable& labels)
{
    const auto lock = toolpath.Lock();
    Items report;
    // Without `reportAll` only the first item of each type is kept. The check for an empty list
    // comes first because `begin() + 1` would then lie past the end.
    const auto add = [&](const Items& items) {
        report.insert(report.end(), items.begin(),
                      settings.reportAll || items.empty() ? items.end() : items.begin() + 1);
    };

    // Pairs bypass `add`, since they are limited pair by pair; through it, only the first pair
    // would survive.
    AddPairCollisions(toolpath, collisions, settings, labels, report);
    add(ContactItems(toolpath, CollisionType::Holder, events.holderContacts));
    add(ContactItems(toolpath, CollisionType::Shaft, events.shaftContacts));
    add(ContactItems(toolpath, CollisionType::Shoulder, events.shoulderContacts));
    add(ContactItems(toolpath, CollisionType::Spindle, events.spindleContacts));
    add(MoveRunItems(toolpath, CollisionType::Rapid, events.rapidMoves));
    add(MoveRunItems(toolpath, CollisionType::FlaggedRapid, events.flaggedRapidMoves));
    add(MoveRunItems(toolpath, CollisionType::StoppedSpindle, events.stoppedSpindleMoves));
    return report;
}

CollisionReportItem ToHostItem(const EventReportItem& event)
{
    CollisionReportItem item;
    item.type = event.type;
    item.startTime = event.start.time;
    item.startLine = event.start.firstId;
    item.startEntity = event.start.secondId;
    item.endTime = event.end.time;
    item.endLine = event.end.firstId;
    item.endEntity = event.end.secondId;
    SetFixedText(item.text1, event.firstLabel);
    SetFixedText(item.text2, event.secondLabel);
    item.flag = event.marked;
    return item;
}

CollisionReportItem ToHostItem(const LimitReportEntry& entry)
{
    CollisionReportItem item;
    item.type = CollisionType::TravelLimit;
    // Time and line are those of the peak at both ends; only the entities span the way from the
    // start to the peak.
    item.startTime = item.endTime = entry.peak.time;
    item.startLine = item.endLine = entry.peak.firstId;
    item.startEntity = entry.start.secondId;
    item.endEntity = entry.peak.secondId;
    item.text1[0] = static_cast<char16_t>(AxisLetter(entry.axis));
    const Overtravel overtravel{entry.limit, entry.value};
    // For this type `text2` carries the bytes of an Overtravel, not characters, so a reader must
    // check the type first. The struct has to stay trivially copyable and fit the field.
    std::memcpy(item.text2, &overtravel, sizeof overtravel);
    return item;
}

} // namespace Ostrel
