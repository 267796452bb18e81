/*
 * Turns each item of a collision report into a row of time, kind and description, then sorts the
 * rows by time. Travel limits, pairs of parts and collisions with the stock are each worded
 * differently.
 */
#include "Ostrel/ui/CollisionRows.h"

#include "Ostrel/host/Text.h"
#include "Ostrel/host/UiLabelTable.h"
#include "Ostrel/ui/Format.h"

#include <algorithm>

namespace Ostrel::UI
{
namespace
{

/// What met the stock.
Label Offender(CollisionType type)
{
    switch (type)
    {
    case CollisionType::Holder: return Label::ToolHolder;
    case CollisionType::Shaft: return Label::ToolShaft;
    case CollisionType::Shoulder: return Label::ToolShoulder;
    case CollisionType::Spindle: return Label::Spindle;
    case CollisionType::StoppedSpindle: return Label::StoppedSpindle;
    // Travel limits and part pairs never get here, because `RowOf` words them itself. Any other
    // type not listed above reads as a rapid move.
    default: return Label::RapidMove;
    }
}

CollisionRow RowOf(const CollisionReportItem& item, const UiLabelTable& labels)
{
    const std::u16string firstText(FixedText(item.text1));
    if (item.type == CollisionType::TravelLimit)
    {
        constexpr std::uint8_t kDecimals = 3;
        const auto [limit, extreme] = GetOvertravel(item);
        // The sign shows which limit was passed: an extreme of 512.5 against a limit of 500 reads
        // "512.5 > 500", and -3 against 0 reads "-3 < 0".
        const std::u16string excess =
            FormatTrimmed(extreme, kDecimals) + (extreme > limit ? u" > " : u" < ") + FormatTrimmed(limit, kDecimals);
        return {item.startTime, labels[Label::Limit], labels[Label::Axis] + u' ' + firstText + u": " + excess};
    }

    const bool pair = item.type == CollisionType::PartPair;
    const std::u16string first = pair ? firstText : labels[Offender(item.type)];
    const std::u16string second = pair ? std::u16string(FixedText(item.text2)) : labels[Label::Stock];
    return {item.startTime, labels[Label::Collision], first + u" \u2013 " + second};
}

} // namespace

std::vector<CollisionRow> CollisionRows(std::span<const CollisionReportItem> report, const UiLabelTable& labels)
{
    std::vector<CollisionRow> rows;
    for (const CollisionReportItem& item : report)
        rows.push_back(RowOf(item, labels));
    // Stable, so items with the same time keep their order in the report.
    std::ranges::stable_sort(rows, {}, &CollisionRow::seconds);
    return rows;
}

} // namespace Ostrel::UI
