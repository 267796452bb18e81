/// The order of a frame. The steps themselves are in steps/.
#include "Ostrel/render/Render.h"

#include "Ostrel/camera/BoxRenderer.h"
#include "Ostrel/camera/Camera.h"
#include "Ostrel/camera/CuttingPlane.h"
#include "Ostrel/host/ErrorList.h"
#include "Ostrel/machine/Machine.h"
#include "Ostrel/render/steps/Panels.h"
#include "Ostrel/render/steps/Pickups.h"
#include "Ostrel/render/steps/Pose.h"
#include "Ostrel/render/steps/PositionInfo.h"
#include "Ostrel/stock/SimulationWorkspace.h"
#include "Ostrel/toolpath/ToolpathRenderer.h"
#include "Ostrel/ui/UIManager.h"
#include "Platform/GlWindow.h"

namespace Ostrel
{
namespace
{

using namespace std::chrono_literals;

// An idle view keeps the full rate for a while, in case the user goes on, and then slows down; without an interface to
// operate it slows down further, and at once.
constexpr auto kAttentionSpan = 1000ms;
constexpr auto kIdleSleep = 35ms;
constexpr auto kIdleSleepWithoutUI = 75ms;

} // namespace

bool Render::RunFrameLoop()
{
    bool failing = false;
    while (!IsClosing())
    {
        if (m_window->ShouldClose())
            return true;

        PaceFrame();
        try
        {
            const std::lock_guard lock(m_lock);
            RunFrame();
            PublishReadings();
            failing = false;
        }
        catch (...)
        {
            // A fault that lasts is reported once, not sixty times a second.
            if (!std::exchange(failing, true))
                AddCurrentException();
        }
        m_signals.FinishFrame();
    }
    return false;
}

void Render::PaceFrame()
{
    // A request cuts an idle sleep short, not this one: a host that asks for frames without pause gets one a period.
    if (!m_frame.busy)
        m_signals.PaceUntil(m_frame.start + FrameState::kPeriod);
    m_signals.BeginFrame();
}

void Render::RunFrame()
{
    const FrameState::Clock::time_point previousStart = std::exchange(m_frame.start, FrameState::Clock::now());
    if (m_frame.counter > 0)
        m_frame.timeFactor = std::chrono::duration<double>(m_frame.start - previousStart) / FrameState::kPeriod;
    m_frame.busy = false;

    // A frame of a view that cuts, compares and draws may take a second or more on a software renderer; closing skips
    // those two steps, since whoever closes the view waits for its thread. The others are short, and what they tell
    // the host of its input, such as a right click, still reaches it.
    FollowWindow();
    TakeHostRequests();
    UpdateInterface();
    HandleInput();
    UpdateScene();
    if (!IsClosing())
        UpdateSimulation();
    if (!IsClosing())
        DrawOrIdle();
    FinishFrame();
}

void Render::FollowWindow()
{
    if (m_hints.hidden)
        return;

    PollWindowEvents();
    FollowPresentationSize();
    FollowFocus();
    HandFocusBack();
}

// The one step that takes what the exports left since the last frame: their requests and tasks, in the host's order,
// the tools and meshes that those retired, a new colour theme, the machine's models, the playback position that a
// caller may wait for, and what the collision run that the host started has found. Every later step reads the view as
// these left it; only the stop conditions are read where the playback needs them, as the toolbar may change them too.
void Render::TakeHostRequests()
{
    ApplyHostRequests();
    ProcessPendingRemovals();
    FollowColorTheme();
    UpdateMachine();
    SetProgress();

    m_frame.position = std::min(m_playback.applied.value_or(0.0), 1.0);

    FollowCollisionRun();
}

void Render::UpdateInterface()
{
    ShowTaskProgress({m_channels, *m_ui});
    RunInterface();

    const ViewToolpath::DisplayUpdate shown =
        m_toolpath.UpdateDisplay(m_frame.position, ToolpathMode{m_ui->GetState().animationMode}, m_machine.Rotary(),
                                 m_units.MillimetresPerUnit());
    if (shown.redraw)
        RequestRedraw();
    m_frame.newToolpath = shown.newPath;
    if (m_frame.newToolpath)
        ShowOperations({GetToolpath(), Tools(), m_context.operationListsEnabled, *m_ui});
}

void Render::HandleInput()
{
    if (m_hints.hidden)
        return;

    PollInput();
    m_bindings.Evaluate(m_context);
    m_frame.cursorOverUI = m_ui->IsMouseOverUI();

    UpdateCamera();
    ReportRightClick();
    m_frame.position = UpdateHoverPick(m_frame.position);
    HandleFitRequest();
    UpdateWorkpieceGizmo();
}

void Render::UpdateScene()
{
    if (!m_hints.hidden && AnimateSpindle({GetToolpath(), *m_ui, m_machine.Model(), m_playback}))
        RequestRedraw();
    m_frame.tool = m_tools.ToolAt(GetToolpath(), m_frame.position);
    UpdateWorkspaceAndMachineParts();

    ApplyAxisSliders();
    UpdatePose(m_frame.position, m_frame.tool);
    if (m_hints.hidden)
        return;

    UpdateOverlayTransforms();
    m_camera->SetSceneBox(GetSceneBounds());

    UpdatePositionInfo(m_frame.tool, m_frame.position);
    UpdateAxisPositions({m_machine.Model(), *m_ui});
    UpdateMeasurement();
    HandleGizmoInput();
    if (m_toolpath.UpdateEmphasis(*m_camera, m_ui->GetState().toolpathShown, static_cast<float>(m_frame.StepFactor())))
        RequestRedraw();
}

void Render::UpdateSimulation()
{
    m_frame.busy = UpdateStock(m_frame.position);
    if (m_hints.hidden)
        return;

    UpdateCuttingPlane(HandleNavigationButtons(m_frame.position));
    ProcessZoomWindow();
    CycleToolDisplayMode();
}

void Render::DrawOrIdle()
{
    // Once the cursor comes into the scene, picking needs the depth of a picture that shows it as it is now.
    if (m_frame.pickingDepthStale && !m_hints.hidden && NeedsPickingDepth())
        RequestRedraw();

    // Drivers do not survive drawing into a window that the host has destroyed, so this is asked as late as it can be.
    const bool drawing = CollectChanges() && !m_hints.hidden && !m_window->ShouldClose();
    if (drawing)
        DrawScene();

    if (drawing || m_frame.busy)
        m_frame.idleSince.reset();
    else
        Idle();
}

void Render::FinishFrame()
{
    if (!m_hints.hidden)
    {
        UpdateCursor();
        FrameNewContent();
        HandleUICommands();
        PickRequestedColor();
        AdvancePlayback();
        HandleSessionHotKey();
    }

    ++m_frame.counter;
}

bool Render::CollectChanges()
{
    // Every flag has to be taken, so there is no short cut.
    ToolpathData* const toolpath = GetToolpath();
    bool changed = std::exchange(m_redraw, false);
    changed |= m_ui->TakeChanged();
    changed |= toolpath && toolpath->TakeChanged();
    changed |= m_workspace->TakeChanged();
    changed |= m_machine.Model().TakeChanged();
    if (!m_hints.hidden)
    {
        changed |= m_camera->TakeChanged();
        changed |= m_cuttingPlane.Plane()->TakeChanged();
        changed |= m_workpieceGizmo->TakeChanged() && m_placingWorkpiece;
        changed |= m_toolpath.Renderer()->TakeChanged();
        changed |= std::exchange(m_boxRenderer->changed, false);
    }

    m_frame.sceneChanged = changed;
    return std::exchange(m_repaint, false) || changed;
}

void Render::Idle()
{
    if (!m_frame.idleSince)
        m_frame.idleSince = m_frame.start;

    const bool responsive = m_ui->GetState().enabled;
    const bool attentive = responsive && m_frame.start - *m_frame.idleSince <= kAttentionSpan;
    if (attentive || m_waitingCalls > 0)
        return;

    const ViewLock::Released released(m_lock);
    m_signals.SleepUntil(FrameState::Clock::now() + (responsive ? kIdleSleep : kIdleSleepWithoutUI));
}

} // namespace Ostrel
