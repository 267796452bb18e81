/*
 * Turns the limit events of each axis into report entries, looking up the move, ids and times of
 * every start, peak and end under one lock of the toolpath.
 */
#include "Ostrel/machine/LimitReport.h"

#include "Ostrel/toolpath/ToolpathData.h"

namespace Ostrel
{

std::vector<LimitReportEntry> BuildLimitReport(const ToolpathData& toolpath, std::span<const AxisLimitEvents> axes)
{
    const auto lock = toolpath.Lock();
    const auto place = [&toolpath](double position, double time)
    {
        const int move = toolpath.FindMoveAtDistance(position);
        return ToolpathPlace{position, time, toolpath.FirstIdAt(move), toolpath.SecondIdAt(move)};
    };

    std::vector<LimitReportEntry> report;
    for (const auto& [axis, limits, events] : axes)
        for (const LimitEvent& event : events)
        {
            // The cap counts entries over all axes together, so a long list on an early axis can
            // crowd out later ones.
            if (report.size() == kMaxLimitReportEntries)
                return report;
            // With limits of -100 and 100, a value of -103 lies below the lower one and reports
            // -100; 104 does not, and reports 100.
            report.push_back({axis, place(event.start, toolpath.TimeAtDistanceRunStart(event.start)),
                              place(event.peak, toolpath.TimeAtDistance(event.peak)),
                              place(event.end, toolpath.TimeAtDistance(event.end)),
                              limits.lower > event.value ? limits.lower : limits.upper, event.value});
        }
    return report;
}

} // namespace Ostrel
