/// Following a new toolpath or tool table through to everything that depends on it.
#include "Ostrel/render/Render.h"

#include "Ostrel/camera/BoxRenderer.h"
#include "Ostrel/machine/Machine.h"
#include "Ostrel/render/ViewCollisions.h"
#include "Ostrel/render/steps/Pickups.h"
#include "Ostrel/stock/SimulationWorkspace.h"
#include "Ostrel/toolpath/ToolpathData.h"
#include "Ostrel/tools/ToolTable.h"
#include "Ostrel/ui/UIManager.h"

namespace Ostrel
{

void Render::SetToolpath(const HostToolpath& toolpath)
{
    // Stored before ApplyToolpath runs, which reads the toolpath back from m_toolpath and needs
    // one to be there.
    m_toolpath.Set(toolpath);
    m_host.ExpectToolpath();
    ApplyToolpath();
}

void Render::ApplyToolpath()
{
    ToolpathData& toolpath = *m_toolpath.Data();
    // The moves are oriented before the rotary offsets are applied, the same order that
    // SetToolTable keeps when it repeats both steps.
    m_tools.Orient(toolpath);
    toolpath.ApplyPositionOffsets(m_machine.Rotary());

    m_collisions->Checker().SetToolpath(toolpath);
    m_collisions->Checker().ClearEvents();
    m_collisions->RestartLimitCheck(m_machine.Model());

    const bool turning = toolpath.HasTurningMoves();
    m_machine.Model().SetSpinning(turning);
    m_workspace->Geometries().SetSpinning(turning);
    m_workspace->InvalidateToolpath();
    // Without a position the next frame poses the machine anew, even if the playback has not
    // moved.
    m_pose.position.reset();

    // One tool change is not enough: a size of 1 leaves the stop unavailable, a size of 2 offers
    // it.
    m_ui->Edit()->scene.toolChangeStopAvailable = toolpath.toolChanges.size() > 1;
    m_ui->Edit()->scene.optionalStopAvailable = !toolpath.markers.empty();
    m_playback.sectionsValid = false;

    m_toolpath.ShowNew();
    if (m_boxRenderer)
    {
        const AABB& cuts = toolpath.cutExtent;
        // A toolpath that cuts nowhere has no valid extent, and the empty list then replaces the
        // previous toolpath's box.
        m_boxRenderer->SetVertices(cuts.IsValid() ? cuts.EdgeVertices() : std::vector<float>());
    }
    UpdateToolInTableFlag({m_tools, m_toolpath.Data(), *m_ui});
    ReportTask(m_channels.Sink(), TaskKind::ToolpathSet);
}

void Render::SetToolTable(const HostToolTable& tools)
{
    ToolTable& table = m_tools.Table();
    table.SetToolTable(tools, m_units.GeometryPrecisionInMillimetres(), m_machine.Model().GetRevolverMounts());
    // The transforms come from the table just filled, so this has to follow SetToolTable.
    m_machine.Model().SetToolMountTransforms(table.GetToolMountTransforms());
    m_machine.Model().MountSlotTools(table);

    // Without a toolpath, or when Orient returns false, the offsets and the workspace's toolpath
    // are left as they are.
    if (m_toolpath.Data() && m_tools.Orient(*m_toolpath.Data()))
    {
        m_toolpath.Data()->ApplyPositionOffsets(m_machine.Rotary());
        m_workspace->InvalidateToolpath();
    }

    m_collisions->Checker().SetToolSnapshot(table.GetSnapshot());
    m_collisions->RestartLimitCheck(m_machine.Model());

    m_workspace->InvalidateTools();
    m_pose.position.reset();
    m_playback.sectionsValid = false;
    UpdateToolInTableFlag({m_tools, m_toolpath.Data(), *m_ui});
    RequestRedraw();
}

} // namespace Ostrel
