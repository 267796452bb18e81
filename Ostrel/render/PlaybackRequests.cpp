/*
 * Keeps the newest playback request until a frame takes it, and converts a request to a share of
 * the toolpath's time.
 */
#include "Ostrel/render/PlaybackRequests.h"

#include "Ostrel/toolpath/ToolpathData.h"

#include <algorithm>
#include <cmath>

namespace Ostrel
{
namespace
{

// A total of practically zero gives 0 instead of a division by it.
double ShareOf(double value, double total)
{
    constexpr double kNoExtent = 1e-9;
    return total > kNoExtent ? value / total : 0.0;
}

} // namespace

void PlaybackRequests::Leave(Request request)
{
    const std::lock_guard lock(m_mutex);
    // Moved out before the request is overwritten: of three requests left before one frame, the
    // last value is applied and the tickets of all three are completed.
    if (request.taken)
        m_waiting.push_back(std::exchange(request.taken, nullptr));
    m_pending = std::move(request);
}

std::optional<PlaybackRequests::Request> PlaybackRequests::Pending() const
{
    const std::lock_guard lock(m_mutex);
    return m_pending;
}

void PlaybackRequests::SetHasToolpath()
{
    const std::lock_guard lock(m_mutex);
    m_hasToolpath = true;
}

bool PlaybackRequests::HasToolpath() const
{
    const std::lock_guard lock(m_mutex);
    return m_hasToolpath;
}

std::optional<double> ToPosition(const PlaybackRequests::Request& request, const ToolpathData* toolpath)
{
    const auto& [value, mode, taken] = request;
    // There is no upper limit here: a time fraction of 1.5 is returned as it is.
    if (!std::isfinite(value) || value < 0.0)
        return std::nullopt;
    if (mode == ProgressMode::TimeFraction)
        return value;
    if (mode == ProgressMode::Time)
        return ShareOf(value, toolpath ? toolpath->TotalTime() : 0.0);
    if (!toolpath || (mode != ProgressMode::DistanceFraction && mode != ProgressMode::Distance))
        return std::nullopt;

    const double distanceShare = mode == ProgressMode::Distance ? ShareOf(value, toolpath->TotalDistance()) : value;
    // For example, distance 50 of 200 is share 0.25; if that is reached at time 60 of 120, the
    // position is 0.5.
    return ShareOf(toolpath->TimeAtDistance(distanceShare), toolpath->TotalTime());
}

} // namespace Ostrel
