#include "Ostrel/host/UiLabelTable.h"

#include <algorithm>
#include <mutex>

namespace Ostrel
{
namespace
{

// clang-format off
constexpr const char16_t* kDefaultLabels[] = {
    u"X", u"Y", u"Z", u"I", u"J",
    u"K", u"R", u"Selected position", u"Tool position", u"Status",
    u"Operation", u"Cycle", u"Tool", u"Feed", u"Spindle speed",
    u"Coolant", u"Rapid", u"Dist.", u"Total", u"Arc information",
    u"Line information", u"Length", u"Time", u"mm", u"inch",
    u"Measure", u"From X", u"From Y", u"From Z", u"To X",
    u"To Y", u"To Z", u"Distance", u"Dist", u"Dist X/Y",
    u"Dist Z", u"Cross Section Plane", u"X-", u"X+", u"Y-",
    u"Y+", u"Z-", u"Z+", u"Workpiece position", u"Machine origin",
    u"Axis control", u"Machine position", u"Stopped", u"Collision", u"Limit",
    u"Tool Change", u"Operation Change", u"Optional Stop", u"Tool Holder", u"Stock",
    u"Rapid Move", u"Stopped Spindle", u"Compare Visibility", u"Less", u"Range",
    u"Greater", u"All", u"Operations", u"Axis", u"From",
    u"To", u"Workpiece", u"Fixture", u"Turret", u"Spindle",
    u"Base Model", u"A Axis", u"B Axis", u"C Axis", u"X Axis",
    u"Y Axis", u"Z Axis", u"Compare Range", u"Stock to leave", u"Tool Plane",
    u"Low", u"High", u"Refine", u"Simplify", u"Quality",
    u"Color Loop", u"Tool Shaft", u"Tool Shoulder", u"Lucidra", u"Compare Colors",
};
// clang-format on
static_assert(std::size(kDefaultLabels) == kUiLabelCount);

std::mutex labelMutex;
UiLabelTable processLabels;

} // namespace

UiLabelTable::UiLabelTable()
{
    std::ranges::copy(kDefaultLabels, texts.begin());
}

UiLabelTable ProcessLabels()
{
    const std::lock_guard lock(labelMutex);
    return processLabels;
}

UiStringTable GetProcessLabels()
{
    const std::lock_guard lock(labelMutex);
    UiStringTable table;
    std::ranges::transform(processLabels.texts, table.labels, [](const std::u16string& text) { return text.c_str(); });
    return table;
}

void SetProcessLabels(const UiStringTable& labels)
{
    const std::lock_guard lock(labelMutex);
    UiLabelTable wanted = processLabels;
    for (size_t i = 0; i < kUiLabelCount; ++i)
    {
        if (labels.labels[i])
            wanted.texts[i] = labels.labels[i];
    }

    // Unchanged labels stay where they are, and so do the host's pointers to them.
    for (size_t i = 0; i < kUiLabelCount; ++i)
    {
        if (processLabels.texts[i] != wanted.texts[i])
            processLabels.texts[i] = wanted.texts[i];
    }
}

} // namespace Ostrel
