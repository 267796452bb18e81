#pragma once

#include "Ostrel/kinematics/AxisChain.h"

#include <optional>
#include <stop_token>
#include <vector>

namespace Ostrel
{

class Kinematics;
class ToolpathData;
struct ToolLimitTable;

/// One stay of an axis beyond its travel. Positions are fractions of the toolpath's total distance.
struct LimitEvent
{
    double start = 0.0;
    double end = 0.0;
    double peak = 0.0;  ///< Where it is farthest beyond.
    double value = 0.0; ///< Of the axis, there.
};

struct AxisLimitEvents
{
    AxisLetterCode axis = AxisLetterCode::None;
    AxisLimitRecord limits;
    std::vector<LimitEvent> events; ///< In toolpath order.
};

/// Walks the toolpath through the kinematics and finds where A, B, C, X, Y or Z lies more than 0.01 beyond its limits.
///
/// Axes move linearly along a straight move, and arcs are sampled; the move that changes a tool is not checked. The
/// result has an entry for each axis that has limits, or none when there are no tools or the toolpath has no length.
/// It is absent when the walk was aborted. The toolpath is locked only to copy it.
std::optional<std::vector<AxisLimitEvents>> ComputeLimitEvents(const ToolpathData& toolpath,
                                                               const Kinematics& kinematics,
                                                               const ToolLimitTable& tools,
                                                               const std::stop_token& abort);

} // namespace Ostrel
