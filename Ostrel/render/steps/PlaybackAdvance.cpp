/// Playing: moving the position on by the speed, until an end or a stop condition.
#include "Ostrel/render/Render.h"

#include "Ostrel/render/ViewCollisions.h"
#include "Ostrel/stock/SetupSimulation.h"
#include "Ostrel/stock/SimulationWorkspace.h"
#include "Ostrel/toolpath/ToolpathData.h"
#include "Ostrel/ui/UIManager.h"

#include <algorithm>

namespace Ostrel
{
namespace
{

/// The share of the toolpath's time that a full frame plays at speed factor 1.
constexpr double kStepPerFrame = 6e-5;

/// Reading the cut's events back from the GPU stalls it, so that is not done in every frame.
constexpr std::chrono::milliseconds kCollectionInterval{150};

} // namespace

void Render::AdvancePlayback()
{
    UI::Playback& playback = m_ui->Edit()->playback;
    const double time = playback.Time();
    if (time != m_play.time || m_frame.newToolpath)
        m_play.stops.StartAt(time);

    if (playback.playing)
    {
        const double next = HoldBack(time, playback.SpeedFactor() * m_frame.StepFactor() * kStepPerFrame);
        if (!CheckPlaybackStops(time, std::clamp(next, playback.rangeStart, playback.rangeEnd)))
            PlayTo(next);
    }
    m_play.time = playback.Time();
}

double Render::HoldBack(double time, double step) const
{
    ToolpathData* const toolpath = GetToolpath();
    if (step <= 0.0 || !toolpath || toolpath->TotalTime() <= 0.0)
        return time + step;

    const SetupSimulation* setup = m_workspace->ActiveSetup();
    double reached = setup && m_ui->GetState().stockShown ? setup->ReachedDistance().value_or(1.0) : 1.0;
    if (const double checked = m_collisions->Checker().CheckedRange().second;
        m_host.GetStopConditions().toolAndModels && checked >= 0.0)
        reached = std::min(reached, checked);
    if (reached >= 1.0)
        return time + step;

    // The tool slows down smoothly as it gets ahead of the stock, instead of stopping and starting.
    const double lead = time - toolpath->TimeAtDistance(reached) / toolpath->TotalTime();
    const double pace = lead > 0.0 ? std::min(2.0 * step / lead, 1.0) : 1.0;
    return time + pace * pace * step;
}

bool Render::CheckPlaybackStops(double from, double to)
{
    ToolpathData* const toolpath = GetToolpath();
    if (!toolpath)
        return false;

    WatchCutEvents(from == to);
    const PlaybackStops::Scene scene{*toolpath, Tools(), m_collisions->Checker(), m_workspace->CutEvents(),
                                     m_context.labels};
    const std::optional<PlaybackStops::Stop> stop = m_play.stops.Find(scene, m_host.GetStopConditions(), from, to);
    if (!stop)
        return false;

    stop->show(*m_ui);
    m_ui->SetPlaybackTime(stop->time);
    m_ui->Edit()->playback.Stop();
    return true;
}

void Render::WatchCutEvents(bool collectNow)
{
    SetupSimulation* setup = m_workspace->ActiveSetup();
    if (!setup)
        return;

    const StopConditions stops = m_host.GetStopConditions();
    const bool rapids = stops.rapidToStock;
    const bool stoppedSpindle = stops.stoppedSpindleCuts;
    setup->Current().SetToolPartOptions(stoppedSpindle, rapids);
    if (stops.holderToStock && !setup->NeedsTools() && !setup->NeedsToolpath())
        setup->Final().RequestResult();

    const bool due = collectNow || m_frame.start - m_play.lastCollection >= kCollectionInterval;
    if ((rapids || stoppedSpindle) && due && setup->TakeCutResultsChanged())
    {
        m_workspace->CollectCutResults();
        m_play.lastCollection = m_frame.start;
    }
}

bool Render::AwaitsCutEvents() const
{
    SetupSimulation* setup = m_workspace->ActiveSetup();
    if (!setup)
        return false;

    const UI::State& state = m_ui->GetState();
    const bool willFollow = m_playback.running && setup->WantsPlaybackPosition();
    const bool cutLags = state.playback.fraction < 1.0 || willFollow || !setup->Current().IsSettled();
    const StopConditions stops = m_host.GetStopConditions();
    const bool watchesMoves = stops.rapidToStock || stops.stoppedSpindleCuts;
    return (watchesMoves && cutLags) || (stops.holderToStock && m_frame.busy);
}

void Render::PlayTo(double next)
{
    UI::Playback& playback = m_ui->Edit()->playback;
    const double start = playback.rangeStart;
    const double end = playback.rangeEnd;

    // To reach the end without a stop says that nothing was hit, so the last stretch has to be cut first.
    const bool waits = next >= end && AwaitsCutEvents();
    if (playback.loop && !waits && (next > end || next < start))
    {
        playback.Seek(next > end ? start + (next - end) : end - (start - next));
        m_play.stops.StartAt(next > end ? start : end);
        return;
    }

    playback.Seek(next);
    if (!playback.loop && !waits && (next >= end || next <= start))
        playback.Stop();
}

} // namespace Ostrel
