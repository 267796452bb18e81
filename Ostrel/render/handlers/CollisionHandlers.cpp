/// Starting collision runs, and the render thread's share in them. The cut itself is the stock step's.
#include "Ostrel/render/Render.h"

#include "Ostrel/host/ErrorList.h"
#include "Ostrel/machine/CollisionRun.h"
#include "Ostrel/machine/Machine.h"
#include "Ostrel/stock/SetupSimulation.h"
#include "Ostrel/stock/SimulationWorkspace.h"
#include "Ostrel/toolpath/ToolpathData.h"
#include "Ostrel/ui/UIManager.h"

#include <algorithm>

namespace Ostrel
{

bool Render::StartCollisionDetection()
{
    if (!m_collisionRun->Start(CollisionRun::Kind::Full, m_toolpath != nullptr))
        return false;
    WarnOfUnknownTools();
    m_signals.RequestFrame();
    return true;
}

void Render::WarnOfUnknownTools()
{
    // The cut skips such moves, and the report alone would pass them as safe.
    const auto isKnown = [this](const ToolChangeRecord& change) { return m_tools->FindTool(change.toolId); };
    if (m_toolpath && !std::ranges::all_of(m_toolpath->toolChanges, isKnown))
        AddError("The toolpath uses a tool that is not in the tool table; its moves are not checked for collisions");
}

bool Render::AbortCollisionDetection()
{
    return m_collisionRun->Abort();
}

void Render::CheckCollisionsAhead(double time)
{
    const UI::Playback& playback = m_ui->GetState().playback;
    if (!m_toolpath || !m_host.GetStopConditions().toolAndModels || !playback.playing || playback.SpeedFactor() <= 0.0)
        return;

    const double distance = m_toolpath->DistanceAtTime(time);
    const auto [start, end] = m_checker->CheckedRange();
    const bool inRange = start <= distance && distance <= end;
    if (!inRange || (end != 1.0 && !m_collisionRun->Active()))
        m_collisionRun->Start(CollisionRun::Kind::LookAhead, true);
}

void Render::FollowCollisionRun()
{
    const bool playing = m_ui->GetState().playback.playing;
    if (!std::exchange(m_collision.wasPlaying, playing) && playing)
        CheckCollisionsAhead(m_frame.position);

    const std::optional<CollisionRun::Kind> run = m_collisionRun->Active();
    m_ui->SetCollisionCheckRunning(run == CollisionRun::Kind::Full);
    if (!run)
        return;

    const SetupSimulation* setup = m_workspace->ActiveSetup();
    if (run == CollisionRun::Kind::LookAhead && !playing)
        m_collisionRun->Abort();
    else if (m_workspace->HasPendingRequest())
        m_checker->RequestCutEvents(); // What was found so far says nothing about the new stock.
    else if (setup && setup->FinalVolume())
    {
        // The run's end follows on its own thread, and a getter that the listener calls then reads the volume.
        PublishStockReadings();
        m_checker->SetFinalStockMeasured();
    }
}

void Render::SetCollisionDetectionSettings(CollisionDetectionSettings settings)
{
    settings = CollisionInMillimetres(settings, m_units.MillimetresPerUnit());
    m_checker->SetSettings(settings);
    m_machine->SetCollideHiddenParts(settings.collideHiddenParts);
}

CollisionDetectionSettings Render::GetCollisionDetectionSettings() const
{
    CollisionDetectionSettings settings = m_checker->GetSettings();
    settings.tolerance = ToleranceInHostUnits(settings.tolerance, m_units.MillimetresPerUnit());
    return settings;
}

} // namespace Ostrel
