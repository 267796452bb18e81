/// The stock's share of a frame: feeding the setup, cutting, and telling the host when the cut is over.
#include "Ostrel/render/Render.h"

#include "Ostrel/kinematics/RotaryTransform.h"
#include "Ostrel/machine/LimitEventChecker.h"
#include "Ostrel/stock/SetupSimulation.h"
#include "Ostrel/stock/SimulationWorkspace.h"
#include "Ostrel/stock/StockMeshBuilder.h"
#include "Ostrel/ui/UIManager.h"

namespace Ostrel
{
namespace
{

using namespace std::chrono_literals;
using Clock = FrameState::Clock;

constexpr int kFinishedPercent = 100;

/// During playback an unfinished cut is shown this often.
constexpr uint64_t kFramesPerSample = 5;

/// How long a frame may go on cutting. Where drawing is slow it cuts for longer, or showing the progress of a long cut
/// would take most of its time.
Clock::duration CuttingTime(Clock::duration restOfFrame)
{
    constexpr auto kQuickFrame = 25ms;
    constexpr Clock::duration kLongestCut = 500ms;
    constexpr int kCutPerRest = 4;
    return restOfFrame <= kQuickFrame ? Clock::duration::zero() : std::min(kCutPerRest * restOfFrame, kLongestCut);
}

} // namespace

bool Render::UpdateStock(double position)
{
    UpdateCompareSettings();

    SetupSimulation* setup = m_workspace->Setup();
    if (m_workspace->HasStock())
        HandOverToSetup(*setup);
    FeedCollisionRun();
    if (m_workspace->TakeCutWithoutStock())
        m_channels.Notify(ListenerCode::StockFinished, kFinishedPercent);
    if (!setup)
        return false;
    m_ui->SetEngineAvailable(QRX_API::IsValid(setup->Current().Link()->Handle()));

    const Clock::time_point start = Clock::now();
    const Clock::time_point deadline = start + CuttingTime(start - m_stock.lastStepEnd.value_or(start));
    bool busy = CutCurrentStock(*setup, position, deadline);

    bool finalIsBusy = m_workspace->CollectFinalCutResults();
    while (finalIsBusy && m_checker->IsPending() && Clock::now() < deadline)
        finalIsBusy = m_workspace->CollectFinalCutResults();
    busy |= finalIsBusy;

    setup->Builder().ApplyTheme();
    busy |= setup->UpdateResults();
    if (setup->TakeFinishedCut())
        m_channels.Notify(ListenerCode::StockFinished, kFinishedPercent);
    if (setup->Current().TakeLucidraReady())
        m_channels.Notify(ListenerCode::LucidraReady, 1);

    m_stock.lastStepEnd = busy ? std::optional(Clock::now()) : std::nullopt;
    return busy;
}

void Render::HandOverToSetup(SetupSimulation& setup)
{
    // Tools without a toolpath would make the engine take a cylinder for turned stock.
    if (!m_toolpath || !(setup.NeedsToolpath() || setup.NeedsTools()))
        return;

    if (setup.NeedsToolpath())
        setup.SetToolpath(*m_toolpath, GetRotaryTransform(), -m_machineOrigin.value_or(glm::vec3(0.0f)));
    MountPendingSlotTools();
    if (setup.NeedsTools())
        setup.SetTools(*m_tools);
}

void Render::FeedCollisionRun()
{
    if (!m_checker->IsPending())
        return;

    SetupSimulation* setup = m_workspace->ActiveSetup();
    if (setup && m_toolpath)
        m_checker->SetCutEvents(setup->GetFinalStockResult());
    else
        m_checker->SetCutEvents({.done = true, .percent = kFinishedPercent, .events = {}});
}

void Render::UpdateCompareSettings()
{
    // The panel has the lengths in display units; only what the user changed there is converted back.
    const UI::State ui = m_ui->GetState();
    const StockCompareSettings shown = GetStockCompare();
    m_stock.compare.enabled = ui.compareShown;
    if (ui.comparison.range != shown.tolerance)
        m_stock.compare.tolerance = static_cast<float>(ui.comparison.range * m_unitFactor);
    if (ui.comparison.stockToLeave != shown.offset)
        m_stock.compare.offset = static_cast<float>(ui.comparison.stockToLeave * m_unitFactor);

    m_workspace->UpdateTargetPart(m_stock.compare);
    if (SetupSimulation* setup = m_workspace->Setup())
        setup->Builder().SetCompareVisibility(
            {ui.comparison.lessShown, ui.comparison.rangeShown, ui.comparison.greaterShown});
}

bool Render::CutCurrentStock(SetupSimulation& setup, double position, Clock::time_point deadline)
{
    // A hidden stock follows too: the host that asked for the position waits for its report.
    const UI::State ui = m_ui->GetState();
    if (setup.IsActive() && setup.WantsPlaybackPosition())
    {
        if (!m_toolpath)
            setup.SetPlaybackTime(nullptr, 0.0);
        else if (m_playback.running)
            setup.SetPlaybackTime(m_toolpath.get(), m_toolpath->DistanceAtTime(position));
    }

    const bool playing = ui.playback.playing;
    const bool sample = playing && ui.playback.SpeedFactor() > 0.0 && m_frame.counter % kFramesPerSample == 0;
    setup.Builder().SetInteraction(playing);

    bool busy = setup.UpdateCurrentRecord(sample);
    while (busy && !playing && !setup.Builder().NeedsUpdate() && Clock::now() < deadline)
        busy = setup.UpdateCurrentRecord(false);
    return busy;
}

} // namespace Ostrel
