#include "Ostrel/render/PlaybackRequests.h"

#include "Ostrel/toolpath/ToolpathData.h"
#include "Platform/WindowSystem.h"

#include <algorithm>
#include <cmath>

namespace Ostrel
{
namespace
{

double ShareOf(double value, double total)
{
    constexpr double kNoExtent = 1e-9;
    return total > kNoExtent ? value / total : 0.0;
}

} // namespace

void PlaybackRequests::Leave(const Request& request, std::optional<uint64_t> ticket)
{
    const std::lock_guard lock(m_mutex);
    m_pending = request;
    m_pendingTicket = std::max(m_pendingTicket, ticket.value_or(0));
}

std::optional<PlaybackRequests::Request> PlaybackRequests::Pending() const
{
    const std::lock_guard lock(m_mutex);
    return m_pending;
}

std::optional<bool> PlaybackRequests::WaitForTake(uint64_t ticket)
{
    std::optional<bool> changed;
    Platform::WaitServingWindows(
        [&](std::chrono::milliseconds timeout)
        {
            std::unique_lock lock(m_mutex);
            if (!m_changed.wait_for(lock, timeout, [&] { return m_taken >= ticket || m_closed; }))
                return false;
            if (!m_closed)
                changed = m_positionChanged;
            return true;
        });
    return changed;
}

void PlaybackRequests::Close()
{
    {
        const std::lock_guard lock(m_mutex);
        m_closed = true;
    }
    m_changed.notify_all();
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
    const auto [value, mode] = request;
    if (!std::isfinite(value) || value < 0.0)
        return std::nullopt;
    if (mode == ProgressMode::TimeFraction)
        return value;
    if (mode == ProgressMode::Time)
        return ShareOf(value, toolpath ? toolpath->TotalTime() : 0.0);
    if (!toolpath || (mode != ProgressMode::DistanceFraction && mode != ProgressMode::Distance))
        return std::nullopt;

    const double distanceShare = mode == ProgressMode::Distance ? ShareOf(value, toolpath->TotalDistance()) : value;
    return ShareOf(toolpath->TimeAtDistance(distanceShare), toolpath->TotalTime());
}

} // namespace Ostrel
