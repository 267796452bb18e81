/// Following a new toolpath or tool table through to everything that depends on it.
#include "Ostrel/render/Render.h"

#include "Ostrel/camera/BoxRenderer.h"
#include "Ostrel/machine/Machine.h"
#include "Ostrel/render/ViewCollisions.h"
#include "Ostrel/stock/SimulationWorkspace.h"
#include "Ostrel/toolpath/ToolpathRenderer.h"
#include "Ostrel/tools/ToolTable.h"
#include "Ostrel/ui/UIManager.h"

namespace Ostrel
{

void Render::SetToolpath(const HostToolpath& toolpath)
{
    if (!m_toolpath)
        m_toolpath = std::make_unique<ToolpathData>();
    m_toolpath->SetToolpath(toolpath);
    m_host.ExpectToolpath();
    ApplyToolpath();
}

void Render::ApplyToolpath()
{
    ApplyToolOrientations();
    m_toolpath->ApplyPositionOffsets(GetRotaryTransform());

    m_collisions->Checker().SetToolpath(*m_toolpath);
    m_collisions->Checker().ClearEvents();
    RestartLimitCheck();

    const bool turning = m_toolpath->HasTurningMoves();
    m_machine->SetSpinning(turning);
    m_workspace->Geometries().SetSpinning(turning);
    m_workspace->InvalidateToolpath();
    m_pose.position.reset();

    m_ui->Edit()->scene.toolChangeStopAvailable = m_toolpath->toolChanges.size() > 1;
    m_ui->Edit()->scene.optionalStopAvailable = !m_toolpath->markers.empty();
    m_playback.sectionsValid = false;

    ShowNewToolpath();
    UpdateToolInTableFlag();
    ReportTask(m_channels.Sink(), TaskKind::ToolpathSet);
}

/// True when some tool has an orientation of its own.
bool Render::ApplyToolOrientations()
{
    const std::vector<ToolOrientation> orientations = m_tools->GetToolOrientations();
    if (std::ranges::none_of(orientations, &ToolOrientation::valid))
        return false;

    m_toolpath->SetToolOrientations(m_tools->GetIdMap(), orientations);
    return true;
}

void Render::ShowNewToolpath()
{
    // A stock is fitted to the extents, so a hidden view needs them too.
    std::vector<ToolpathVertex> vertices = m_toolpath->BuildPathVertices();
    m_toolpath->ComputeExtents(vertices);
    if (m_hints.hidden)
        return;

    m_toolpathDisplay.newVertices = std::move(vertices);
    m_toolpathDisplay.shownMoveAndMode.reset();
    m_toolpathDisplay.highlightedMove.reset();
    m_toolpathRenderer->pathBuilt = m_toolpathRenderer->vectorsBuilt = false;

    const AABB& cuts = m_toolpath->cutExtent;
    m_boxRenderer->SetVertices(cuts.IsValid() ? cuts.EdgeVertices() : std::vector<float>());
}

void Render::UpdateToolInTableFlag()
{
    const auto isInTable = [this](const ToolChangeRecord& change) { return m_tools->FindTool(change.toolId); };
    m_ui->SetHasTool(m_toolpath && std::ranges::any_of(m_toolpath->toolChanges, isInTable));
}

void Render::SetToolTable(const HostToolTable& tools)
{
    m_tools->SetToolTable(tools, m_units.GeometryPrecisionInMillimetres(), m_machine->GetRevolverMounts());
    m_machine->SetToolMountTransforms(m_tools->GetToolMountTransforms());
    m_machine->MountSlotTools(*m_tools);

    if (m_toolpath && ApplyToolOrientations())
    {
        m_toolpath->ApplyPositionOffsets(GetRotaryTransform());
        m_workspace->InvalidateToolpath();
    }

    m_collisions->Checker().SetToolSnapshot(m_tools->GetSnapshot());
    RestartLimitCheck();

    m_workspace->InvalidateTools();
    m_pose.position.reset();
    m_playback.sectionsValid = false;
    UpdateToolInTableFlag();
    RequestRedraw();
}

void Render::SetOperationVisibility(uint32_t operation, bool visible)
{
    if (!m_toolpath || operation >= m_toolpath->operations.size())
        return;

    const auto lock = m_toolpath->Lock();
    m_toolpathDisplay.operationVisibilityChanged |= m_toolpath->operationVisibility[operation] != visible;
    m_toolpath->operationVisibility[operation] = visible;
}

} // namespace Ostrel
