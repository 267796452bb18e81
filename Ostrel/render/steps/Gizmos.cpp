/// The two things that the user places with a gizmo or by typing: the cross-section plane and the workpiece.
#include "Ostrel/render/Render.h"

#include "Ostrel/camera/Camera.h"
#include "Ostrel/camera/CuttingPlane.h"
#include "Ostrel/machine/Machine.h"
#include "Ostrel/render/steps/Picking.h"
#include "Ostrel/stock/SimulationWorkspace.h"
#include "Ostrel/toolpath/ToolpathData.h"
#include "Ostrel/ui/UIManager.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Ostrel
{

void Render::SetCuttingPlane(const HostCuttingPlane& settings)
{
    CuttingPlane* plane = m_cuttingPlane.Plane();
    const HostCuttingPlane kept = KeptCuttingPlane(settings, GetCuttingPlane().mode, plane != nullptr);
    UI::State& options = *m_ui->Edit();
    if (plane)
    {
        PlaceCuttingPlane(m_cuttingPlane.PlacedAt());
        plane->ApplySettings(kept.mode, options.planeFollowsTool);
    }
    options.planeClipsWorkpiece = kept.clipGeometries != 0;
    options.planeFollowsTool = kept.followTool != 0;
}

HostCuttingPlane Render::GetCuttingPlane() const
{
    return m_cuttingPlane.Settings(m_ui->GetState());
}

bool GizmoHasMouse(const GizmoMouse& parts)
{
    return parts.cuttingPlane.Plane()->Gizmo().HasMouse() || parts.workpieceGizmo.HasMouse();
}

void Render::UpdateWorkpieceGizmo()
{
    Gnomon& gizmo = *m_workpieceGizmo;
    if (m_placingWorkpiece)
    {
        // While its centre is held, the workpiece goes to the point of the machine that is under the cursor.
        gizmo.heldPosition = m_machine.Model().CursorPoint().value_or(gizmo.heldPosition);
        gizmo.position = m_machine.Model().GetKinematics().WorkpieceOrigin();
        gizmo.Update(*m_camera, !m_frame.cursorOverUI);
        MoveWorkpiece(gizmo.position);
    }
    else
        gizmo.LetGo();

    m_machine.Model().SetCursorTracking(gizmo.IsHolding());
    if (gizmo.IsHolding())
        RequestRedraw();
}

void Render::MoveWorkpiece(const glm::vec3& origin)
{
    if (origin != m_machine.Model().GetKinematics().WorkpieceOrigin())
        SetMachineOrigin(origin, false);
}

void Render::HandleGizmoInput()
{
    // There is one panel for both, and the workpiece has the first call on it.
    m_cuttingPlane.Plane()->enabled &= !m_placingWorkpiece;

    const UI::GnomonMode open = m_ui->GetGnomonMode();
    if ((open == UI::GnomonMode::CuttingPlane && !m_cuttingPlane.Plane()->enabled) ||
        (open == UI::GnomonMode::Workpiece && !m_placingWorkpiece))
        m_ui->CloseGnomonInput();

    ApplyGizmoPanel(m_ui->PollGnomonInput());
    if (m_ui->IsEditingText())
        return;

    const Gnomon& plane = m_cuttingPlane.Plane()->Gizmo();
    if (m_placingWorkpiece)
        m_ui->ShowWorkpiecePositionInput(m_machine.Model().GetKinematics().WorkpieceOrigin());
    else if (m_cuttingPlane.Plane()->IsClipping())
        m_ui->ShowCuttingPlaneInput(plane.position, plane.activeAxis, plane.reversed);
    else
        m_ui->HideGnomonInput();
}

void Render::ApplyGizmoPanel(const UI::GnomonInput& input)
{
    if (input.mode == UI::GnomonMode::CuttingPlane && m_cuttingPlane.Plane()->enabled)
    {
        m_cuttingPlane.Plane()->SetPosition(input.position);
        m_cuttingPlane.Plane()->enabled = !input.closed;
    }
    if (input.mode != UI::GnomonMode::Workpiece)
        return;

    if (m_placingWorkpiece)
        MoveWorkpiece(input.position);
    if (input.closed)
    {
        m_placingWorkpiece = false;
        ReportTask(m_channels.Sink(), TaskKind::WorkpieceMoved);
        if (m_workspace->HasStock())
            m_workspace->Recalculate();
        RequestRedraw();
    }
}

void Render::UpdateCuttingPlane(double position)
{
    PlaceCuttingPlane(position);
    m_cuttingPlane.Plane()->Update(*m_camera, !m_frame.cursorOverUI);
}

void Render::PlaceCuttingPlane(double position)
{
    const UI::State& options = m_ui->GetState();
    CuttingPlane& plane = *m_cuttingPlane.Plane();
    plane.stockShown = m_workspace->HasStock() && options.stockShown;

    // Without a machine the tool has no frame of its own: the plane stays in the workpiece's.
    const bool followsTool = options.planeFollowsTool && m_machine.Model().HasDefinition();
    const glm::mat4 table = m_machine.TablePlacement();
    const glm::mat4 workpiece = glm::translate(table, m_machine.Model().GetKinematics().WorkpieceOrigin());
    m_cuttingPlane.Place(position, followsTool,
                         followsTool ? table * m_machine.ToolFrameAt(GetToolpath(), position) : table, workpiece);

    // The plane that clips the scene's geometries is as large as all of them.
    if (options.planeClipsWorkpiece)
        plane.SetGeometryBox(m_workspace->Geometries().BoundsIn(workpiece));
    plane.SetStockBox(m_workspace->GetStockBounds());
}

} // namespace Ostrel
