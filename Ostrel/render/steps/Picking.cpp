/// What the user points at in the scene: a point of the toolpath, or the two ends of a measurement.
#include "Ostrel/render/Render.h"

#include "Ostrel/camera/Camera.h"
#include "Ostrel/render/steps/Picking.h"
#include "Ostrel/toolpath/ToolpathData.h"
#include "Ostrel/ui/UIManager.h"

namespace Ostrel
{

std::optional<glm::dvec3> EndPointOf(const ToolpathData* toolpath, std::optional<int> move)
{
    if (!toolpath || !move || *move >= toolpath->MoveCount())
        return std::nullopt;
    return toolpath->GetMovePoint(*move).front().position;
}

double Render::UpdateHoverPick(double position)
{
    // With the toolpath hidden the whole scene is empty of points, so nothing stays hovered.
    const ToolpathData* toolpath = GetToolpath();
    if (!toolpath || m_frame.newToolpath || !m_ui->GetState().toolpathShown)
    {
        m_hover.cursor.reset();
        HoverMove(std::nullopt);
        return position;
    }
    // Over the interface the point stays hovered, and the position panel goes on describing it.
    if (m_frame.cursorOverUI || m_camera->IsDragging())
        return position;

    const glm::ivec2 cursor(m_context.cursor);
    if (std::exchange(m_hover.cursor, cursor) != cursor)
    {
        const std::optional<int> picked = m_toolpath.PickMove(*m_camera, cursor);
        HoverMove(m_camera->IsMoveOccluded(EndPointOf(toolpath, picked)) ? std::nullopt : picked);
    }

    const bool clicked = m_context.click && m_hover.move && !m_measure.PressPending() &&
                         !GizmoHasMouse({m_cuttingPlane, *m_workpieceGizmo});
    return clicked ? JumpTo(toolpath->NormalizedTimeAt(*m_hover.move)) : position;
}

void Render::HoverMove(std::optional<int> move)
{
    if (std::exchange(m_hover.move, move) == move)
        return;
    m_toolpath.MarkMove(move);
    RequestRedraw();
}

void ToggleMeasure(const MeasureToggle& parts)
{
    parts.measure.Toggle();
    parts.ui.SetMeasurementInfo(true, {}, {});
}

void Render::UpdateMeasurement()
{
    const ToolpathData* toolpath = GetToolpath();
    if (!toolpath || !m_measure.IsOn())
        return;

    const glm::dmat4 table = m_machine.TablePlacement();
    const bool pressIsFree = !m_frame.cursorOverUI && !GizmoHasMouse({m_cuttingPlane, *m_workpieceGizmo}) &&
                             !m_ui->GetState().selectionActive;
    const bool clicked = m_measure.TakeClick(m_context, pressIsFree);
    if (m_measure.PlacesEnd(clicked))
    {
        const glm::dvec3 point = m_camera->FindPointUnderCursor(EndPointOf(toolpath, m_hover.move));
        m_measure.PlaceEnd(glm::dvec3(glm::inverse(table) * glm::dvec4(point, 1.0)), clicked);
        if (clicked)
            m_camera->pivot = point;
    }

    const glm::dvec3 origin = m_origin.Offset();
    m_ui->SetMeasurementInfo(false, m_measure.Start() - origin, m_measure.End() - origin);
    if (m_measure.ShowArrow(table, m_context.IsCursorInWindow()))
        RequestRedraw();
}

} // namespace Ostrel
