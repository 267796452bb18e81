/*
 * Turns a toolpath's tool changes or operations into slider sections by collecting the move that
 * ends each one and having the toolpath convert those moves to times.
 */
#include "Ostrel/render/ProgressSections.h"

#include "Ostrel/toolpath/ToolpathData.h"

namespace Ostrel
{
namespace
{

constexpr uint8_t kUncutColor = 0;
constexpr uint8_t kFirstCutColor = 2;
constexpr uint8_t kCutColorCount = 6;

} // namespace

ProgressSections SectionsByTool(const ToolpathData& toolpath, const ToolIdMap& toolIndices)
{
    std::vector<uint32_t> endMoves;
    for (const ToolChangeRecord& change : toolpath.toolChanges)
    {
        // A change at move 0 would end an empty section: changes at 0 and 40 of 100 moves give the
        // ends 40 and 100.
        if (change.firstMove != 0)
            endMoves.push_back(change.firstMove);
    }
    endMoves.push_back(toolpath.MoveCount());

    ProgressSections sections{toolpath.GetTimesAtMoves(endMoves), {}};
    const std::vector<int> tools = toolpath.GetToolIndices(toolIndices);
    const std::vector<uint8_t> slots = AssignToolColorSlots(tools);
    for (const int tool : tools)
    {
        // The range check comes first because a negative index must not reach `slots`.
        const bool hasSlot = tool >= 0 && tool < std::ssize(slots) && slots[tool] != kNoColorSlot;
        sections.colors.push_back(hasSlot ? slots[tool] : kUncutColor);
    }
    return sections;
}

ProgressSections SectionsByOperation(const ToolpathData& toolpath, bool colored)
{
    ProgressSections sections;
    std::vector<uint32_t> endMoves;
    for (const OperationRecord& operation : toolpath.operations)
    {
        // The size is this operation's index only until its end is pushed below; the seventh gets
        // 2 + 6 % 6 = 2, like the first.
        if (colored)
            sections.colors.push_back(kFirstCutColor + endMoves.size() % kCutColorCount);
        endMoves.push_back(operation.endMove);
    }
    sections.endTimes = toolpath.GetTimesAtMoves(endMoves);
    return sections;
}

} // namespace Ostrel
