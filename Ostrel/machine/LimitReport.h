#pragma once

#include "Ostrel/machine/TravelLimits.h"

#include <span>

namespace Ostrel
{

/// A place on the toolpath in all the ways that a report names it.
struct ToolpathPlace
{
    double position = 0.0; ///< A fraction of the total distance.
    double time = 0.0;     ///< Cumulative.
    uint32_t firstId = 0;  ///< The move's line number.
    uint32_t secondId = 0; ///< The move's entity id.
};

/// One stay of an axis beyond its travel.
struct LimitReportEntry
{
    AxisLetterCode axis = AxisLetterCode::None;
    ToolpathPlace start;
    ToolpathPlace peak;
    ToolpathPlace end;
    double limit = 0.0; ///< The one that the peak exceeds.
    double value = 0.0; ///< Of the axis at the peak.
};

constexpr size_t kMaxLimitReportEntries = 1001;

/// The first events, axis by axis, with their times and ids.
std::vector<LimitReportEntry> BuildLimitReport(const ToolpathData& toolpath, std::span<const AxisLimitEvents> axes);

} // namespace Ostrel
