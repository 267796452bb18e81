/// Turning the host's playback requests into a position for the next frame.
#include "Ostrel/render/Render.h"

#include "Ostrel/render/GotoTargets.h"
#include "Ostrel/toolpath/ToolpathData.h"
#include "Ostrel/ui/UIManager.h"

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

/// The share of the toolpath's time that a request stands for; nothing when it cannot be told.
std::optional<double> ToPosition(double value, ProgressMode mode, const ToolpathData* toolpath)
{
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

} // namespace

bool Render::SetProgressRequest(double value, ProgressMode mode, bool wait)
{
    const std::optional<double> position = ToPosition(value, mode, m_toolpath.get());
    if (!position)
        return false;

    // Without a toolpath the request stays pending until there is one.
    m_playback.pending = position;
    if (!wait || !m_toolpath)
        return false;

    const uint64_t takenBefore = m_playback.requestsTaken;
    if (IsRenderThread())
        TakePendingPosition();
    return WaitUntil([&] { return m_playback.requestsTaken > takenBefore; }) && m_playback.positionChanged;
}

int Render::CurrentMove() const
{
    return m_toolpath ? m_toolpath->FindMoveAtTime(m_playback.pending.value_or(m_ui->GetPlaybackTime())) : -1;
}

void Render::GotoLine(uint32_t line)
{
    const int move = CurrentMove();
    if (move >= 0 && m_toolpath->FirstIdAt(move) != line)
        m_playback.pending = m_toolpath->NormalizedTimeAt(FindLastMoveOf(*m_toolpath, m_toolpath->lineNumbers, line));
}

void Render::GotoEntity(uint32_t entityId)
{
    if (m_toolpath)
        m_playback.pending = m_toolpath->NormalizedTimeAt(FindLastMoveOf(*m_toolpath, m_toolpath->entityIds, entityId));
}

void Render::GotoCommand(GotoTarget target)
{
    const int move = CurrentMove();
    if (move < 0 || target > GotoTarget::PreviousOperation)
        return;

    if (target == GotoTarget::Start || target == GotoTarget::End)
        m_playback.pending = target == GotoTarget::End ? 1.0 : 0.0;
    else
        m_playback.pending = m_toolpath->NormalizedTimeAt(FindGotoMove(*m_toolpath, target, move));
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
