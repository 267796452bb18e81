/// Turning the host's playback requests into a position for the next frame.
#include "Ostrel/render/Render.h"

#include <cmath>

namespace Ostrel
{

bool Render::SetProgressRequest(double value, ProgressMode mode, bool wait)
{
    // Without a toolpath the request stays pending until there is one, as the share of time that it stands for then.
    // With one it is converted by the frame that takes it over, with the toolpath of that frame. Either way it comes
    // in its order among the host's other requests, as the moves that a goto reckons from the one before.
    const PlaybackRequests::Request request{value, mode, nullptr};
    if (!m_host.Playback().HasToolpath())
    {
        if (const std::optional<double> position = ToPosition(request, nullptr))
            m_host.LeaveRequest(PlaybackRequests::Request{*position, ProgressMode::TimeFraction});
        return false;
    }
    if (!std::isfinite(value) || value < 0.0 || mode > ProgressMode::Distance)
        return false;

    if (!wait)
    {
        m_host.LeaveRequest(request);
        return false;
    }
    auto taken = std::make_shared<FrameTicket>();
    m_host.LeaveRequest(PlaybackRequests::Request{value, mode, taken});

    // Inside the host's listener the render thread takes its own request, there being no frame to wait for.
    if (IsRenderThread() && !m_lock.IsHeldByThisThread())
    {
        const std::lock_guard lock(m_lock);
        ApplyHostRequests();
        TakePendingPosition();
        PublishReadings();
    }
    return taken->Wait(m_signals.ClosingToken()) && taken->Answer();
}

} // namespace Ostrel
