/// Finishing, at the start of a frame, what other threads have begun.
#include "Ostrel/render/Render.h"

#include "Ostrel/machine/LimitEventChecker.h"
#include "Ostrel/machine/Machine.h"
#include "Ostrel/render/ViewCollisions.h"
#include "Ostrel/render/steps/Pickups.h"
#include "Ostrel/stock/SimulationWorkspace.h"
#include "Ostrel/tools/ToolTable.h"
#include "Ostrel/ui/UIManager.h"

namespace Ostrel
{

void Render::ProcessPendingRemovals()
{
    // The frame's tool may be one of those about to be deleted, so the pointer is dropped first.
    m_frame.tool = nullptr;
    Tools().DeleteRetiredTools();
    m_machine.Model().DeleteRetiredMeshes();
}

void Render::FollowColorTheme()
{
    // The theme is applied here at the start of a frame, not at the moment it becomes outdated.
    if (m_theme.Outdated())
        ApplyColorTheme();
}

void Render::ApplyColorTheme()
{
    m_theme.Apply();
    m_ui->ApplyTheme();
    RequestRedraw();
}

void Render::UpdateMachine()
{
    // Once the shaders are ready, the machine is set up, and all that is left to do is to renew
    // the axis indicators after a change. Until then the whole setup below runs.
    if (m_machine.Model().ShadersReady())
    {
        if (m_display.TakeSlotAxesChange())
            m_machine.Model().UpdateAxisIndicators(m_display.SlotAxesShown(), Tools().GetSlotAssignments());
        return;
    }

    m_machine.Model().InitShaders();
    m_machine.Model().LoadModelsFromFolder();
    // This follows the loading of the models, since mounting needs them as well as the tool table.
    MountPendingSlotTools({m_machine.Model(), Tools(), *m_workspace});
    if (m_machine.Model().GetBounds().IsValid())
        m_ui->SetHasMachine(true);
    ShowGeometryVisibilityOnToggles();
    m_machine.FollowRotaryAxes();
    PlaceWorkpiece(m_machine.Model().UpdatePose());
    // The remembered position belongs to the pose before the models were loaded, so it is
    // forgotten.
    m_pose.position.reset();

    // A view that the user has framed is left as it is. Otherwise the machine is now something to
    // frame, and the first framing is made due again.
    if (!m_framing.userFramed && m_machine.Model().GetBounds().IsValid())
    {
        m_framing.hasSubject = true;
        m_framing.firstFramingDone = false;
    }
    // This marks the slot axes as changed, so that a later call, with the shaders ready, takes the
    // change and builds the indicators.
    m_display.ChangeSlotAxes();
    m_ui->SetMachineAxes(m_machine.Model().ListAxes());
    m_collisions->RestartLimitCheck(m_machine.Model());
}

void ShowTaskProgress(const TaskProgressReadout& parts)
{
    // The reports are taken out of the channels, so each is shown once. A task without a new
    // report keeps the percentage it showed before.
    for (const auto& [task, percent] : parts.channels.TakeProgress())
        parts.ui.SetProgress(task, percent);
}

void MountPendingSlotTools(const SlotToolMount& parts)
{
    // Without this check the workspace's tools would be invalidated in each call, and not just
    // after a mounting.
    if (!parts.machine.SlotToolsPending())
        return;
    parts.machine.MountSlotTools(parts.tools);
    parts.workspace.InvalidateTools(); // The spindle may have become part of them.
}

void UpdateToolInTableFlag(const ToolInTableFlag& parts)
{
    parts.ui.SetHasTool(parts.tools.HasToolOf(parts.toolpath));
}

} // namespace Ostrel
