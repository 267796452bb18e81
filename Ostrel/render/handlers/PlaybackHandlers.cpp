/// Turning the host's playback requests into a position for the next frame.
#include "Ostrel/render/Render.h"

#include "Ostrel/render/GotoTargets.h"
#include "Ostrel/toolpath/ToolpathData.h"
#include "Ostrel/ui/UIManager.h"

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

int Render::CurrentMove() const
{
    ToolpathData* const toolpath = GetToolpath();
    if (!toolpath)
        return -1;
    const std::optional<PlaybackRequests::Request> pending = m_host.Playback().Pending();
    const std::optional<double> position = pending ? ToPosition(*pending, toolpath) : std::nullopt;
    return toolpath->FindMoveAtTime(position.value_or(m_ui->GetPlaybackTime()));
}

void Render::LeavePosition(double position)
{
    m_host.Playback().Leave({position, ProgressMode::TimeFraction});
}

void Render::GotoLine(uint32_t line)
{
    ToolpathData* const toolpath = GetToolpath();
    const int move = CurrentMove();
    if (move >= 0 && toolpath->FirstIdAt(move) != line)
        LeavePosition(toolpath->NormalizedTimeAt(FindLastMoveOf(*toolpath, toolpath->lineNumbers, line)));
}

void Render::GotoEntity(uint32_t entityId)
{
    ToolpathData* const toolpath = GetToolpath();
    if (toolpath)
        LeavePosition(toolpath->NormalizedTimeAt(FindLastMoveOf(*toolpath, toolpath->entityIds, entityId)));
}

void Render::GotoCommand(GotoTarget target)
{
    ToolpathData* const toolpath = GetToolpath();
    const int move = CurrentMove();
    if (move < 0 || target > GotoTarget::PreviousOperation)
        return;

    if (target == GotoTarget::Start || target == GotoTarget::End)
        LeavePosition(target == GotoTarget::End ? 1.0 : 0.0);
    else
        LeavePosition(toolpath->NormalizedTimeAt(FindGotoMove(*toolpath, target, move)));
}

void Render::UpdateSpeed(double step)
{
    constexpr double kStandstill = UI::Playback::kStandstill;
    const double speed = m_ui->GetState().playback.speed;
    const double wanted =
        speed >= kStandstill ? std::clamp(speed + step, kStandstill, 1.0) : std::clamp(speed - step, 0.0, kStandstill);
    if (wanted != speed && !std::isnan(wanted))
        m_ui->Edit()->playback.SetSpeed(wanted);
}

} // namespace Ostrel
