/// The stock's share of a frame: feeding the setup, cutting, and telling the host when the cut is over.
#include "Ostrel/render/Render.h"

#include "Ostrel/kinematics/RotaryTransform.h"
#include "Ostrel/render/ViewCollisions.h"
#include "Ostrel/render/steps/Pickups.h"
#include "Ostrel/render/steps/StockStep.h"
#include "Ostrel/stock/SetupSimulation.h"
#include "Ostrel/stock/SimulationWorkspace.h"
#include "Ostrel/stock/StockMeshBuilder.h"
#include "Ostrel/ui/UIManager.h"

namespace Ostrel
{
namespace
{

constexpr int kFinishedPercent = 100;

/// During playback an unfinished cut is shown this often.
constexpr uint64_t kFramesPerSample = 5;

} // namespace

bool Render::UpdateStock(double position)
{
    UpdateCompareSettings({*m_ui, m_settings, m_units, *m_workspace});

    SetupSimulation* setup = m_workspace->Setup();
    if (m_workspace->HasStock())
        HandOverToSetup(*setup);
    FeedCollisionRun();
    if (m_workspace->TakeCutWithoutStock())
        m_channels.Notify(ListenerCode::StockFinished, kFinishedPercent);
    if (!setup)
        return false;
    m_ui->SetEngineAvailable(QRX_API::IsValid(setup->Current().Link()->Handle()));

    // Each record cuts once a frame, for as long as its own time limit lets it; what is left is cut by the next frame,
    // so that the view draws and answers in between.
    bool busy = CutCurrentStock(*setup, position);
    // The final record, which runs the whole toolpath against the parts when comparing, takes the longest of the
    // frame's cuts; a view that closes has no use for it, nor for new results.
    if (IsClosing())
        return busy;
    busy |= m_workspace->CollectFinalCutResults();
    if (IsClosing())
        return busy;

    setup->Builder().ApplyTheme();
    busy |= setup->UpdateResults();
    const bool cutFinished = setup->TakeFinishedCut();
    const bool lucidraReady = setup->Current().TakeLucidraReady();

    // A getter that the listener calls reads what it was told of: the volumes at the end of a cut, the maps of a
    // comparison, and the refined mesh and its deviations, of which the builder has told it in its step (the listener
    // hears of that once the view lock is let go, which is after this).
    PublishStockReadings();
    if (cutFinished)
        m_channels.Notify(ListenerCode::StockFinished, kFinishedPercent);
    if (lucidraReady)
        m_channels.Notify(ListenerCode::LucidraReady, 1);

    return busy;
}

void Render::HandOverToSetup(SetupSimulation& setup)
{
    // Tools without a toolpath would make the engine take a cylinder for turned stock.
    if (!GetToolpath() || !(setup.NeedsToolpath() || setup.NeedsTools()))
        return;

    if (setup.NeedsToolpath())
        setup.SetToolpath(*GetToolpath(), m_machine.Rotary(), -m_origin.Offset());
    MountPendingSlotTools({m_machine.Model(), Tools(), *m_workspace});
    if (setup.NeedsTools())
        setup.SetTools(Tools());
}

void Render::FeedCollisionRun()
{
    if (!m_collisions->Checker().IsPending())
        return;

    SetupSimulation* setup = m_workspace->ActiveSetup();
    if (setup && GetToolpath())
        m_collisions->Checker().SetCutEvents(setup->GetFinalStockResult());
    else
        m_collisions->Checker().SetCutEvents({.done = true, .percent = kFinishedPercent, .events = {}});
}

bool Render::CutCurrentStock(SetupSimulation& setup, double position)
{
    ToolpathData* const toolpath = GetToolpath();
    // A hidden stock follows too: the host that asked for the position waits for its report.
    const UI::State ui = m_ui->GetState();
    if (setup.IsActive() && setup.WantsPlaybackPosition())
    {
        if (!toolpath)
            setup.SetPlaybackTime(nullptr, 0.0);
        else if (m_playback.running)
            setup.SetPlaybackTime(toolpath, toolpath->DistanceAtTime(position));
    }

    const bool playing = ui.playback.playing;
    const bool sample = playing && ui.playback.SpeedFactor() > 0.0 && m_frame.counter % kFramesPerSample == 0;
    setup.Builder().SetInteraction(playing);

    return setup.UpdateCurrentRecord(sample);
}

void UpdateCompareSettings(const ComparePanel& parts)
{
    const UI::State ui = parts.ui.GetState();
    parts.settings.TakeComparePanel(ui.compareShown, ui.comparison.range, ui.comparison.stockToLeave,
                                    parts.units.MillimetresPerUnit());
    parts.workspace.UpdateTargetPart(parts.settings.Compare());
    if (SetupSimulation* setup = parts.workspace.Setup())
        setup->Builder().SetCompareVisibility(
            {ui.comparison.lessShown, ui.comparison.rangeShown, ui.comparison.greaterShown});
}

} // namespace Ostrel
