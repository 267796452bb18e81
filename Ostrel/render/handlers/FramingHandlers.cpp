/// What there is to see, and pointing the camera at it.
#include "Ostrel/render/Render.h"

#include "Ostrel/camera/Camera.h"
#include "Ostrel/camera/CuttingPlane.h"
#include "Ostrel/machine/Machine.h"
#include "Ostrel/render/GotoTargets.h"
#include "Ostrel/stock/SimulationWorkspace.h"
#include "Ostrel/toolpath/ToolpathRenderer.h"
#include "Ostrel/tools/ToolAssembly.h"
#include "Ostrel/ui/UIManager.h"

namespace Ostrel
{
namespace
{

/// A move without extent is framed as a cube that reaches this far around it.
constexpr float kPointMargin = 3.0f;
constexpr float kNoExtent = 1e-7f;

AABB PlacedBounds(const Mesh& mesh)
{
    return mesh.indexedMesh.Bounds().Transformed(mesh.model);
}

glm::dvec3 ToVector(const HostDirection& direction)
{
    return {direction.x, direction.y, direction.z};
}

bool IsFinite(const glm::dvec3& vector)
{
    return std::isfinite(vector.x + vector.y + vector.z);
}

} // namespace

AABB Render::GetSceneBounds() const
{
    ToolpathData* const toolpath = GetToolpath();
    const UI::State& shown = m_ui->GetState();
    AABB box = m_workspace->Geometries().SceneBounds();
    if (shown.machineShown)
        box.Extend(m_machine.Model().GetBounds());
    if (shown.toolpathShown && toolpath && m_toolpath.Renderer())
        box.Extend(toolpath->fullExtent.Transformed(m_toolpath.Renderer()->model));
    if (shown.toolShown && m_frame.tool)
    {
        box.Extend(PlacedBounds(m_frame.tool->ToolMesh()));
        box.Extend(PlacedBounds(m_frame.tool->HolderMesh()));
    }
    if (shown.stockShown)
        box.Extend(m_workspace->GetStockSceneBounds());
    if (m_cuttingPlane.Plane() && m_cuttingPlane.Plane()->IsClipping())
        box.Extend(m_cuttingPlane.Plane()->GetBounds());
    return box;
}

AABB Render::GetMoveViewBounds()
{
    ToolpathData* const toolpath = GetToolpath();
    if (!toolpath || !m_toolpath.Renderer()->flags.highlightMove)
        return GetSceneBounds();

    AABB box;
    for (const ToolpathVertex& vertex : toolpath->GetMoveVertices(PartsOf<PlaybackMoves>(*this).CurrentMove()))
        box.Extend(vertex.position);
    box = box.Transformed(m_toolpath.Renderer()->model);

    if (box.IsValid() && box.DiagonalLength() < kNoExtent)
        box = {box.min - kPointMargin, box.max + kPointMargin};
    return box;
}

void Render::SetView(StandardView view)
{
    if (!m_camera)
        return;

    // Until there is a toolpath or a machine, the choice is kept for them; a stock that is on show follows it already.
    if (m_framing.hasSubject || m_framing.userFramed)
        m_framing.userFramed = true;
    else
        m_framing.firstView = view;

    if (m_framing.userFramed || m_framing.firstFramingDone)
        m_camera->SetStandardView(view, view == StandardView::FitSmall ? GetMoveViewBounds() : GetSceneBounds(), true);
}

void Render::FrameNewContent()
{
    if (!m_framing.firstFramingDone)
    {
        const AABB box = GetSceneBounds();
        m_framing.firstFramingDone = box.IsValid();
        m_camera->SetStandardView(m_framing.firstView, box, false);
    }

    if (m_frame.newToolpath && !m_framing.userFramed)
    {
        m_framing.hasSubject = true;
        SetView(m_framing.firstView);
    }
}

void Render::SetCamera(const HostCameraAxes& axes, const HostViewPair& centre, const HostViewPair& size)
{
    if (!m_camera)
        return;

    const glm::dmat3 toScene(glm::mat3{GetMachineBaseTransform()});
    CameraPose pose{.forward = -(toScene * ToVector(axes.towardsEye)), .up = toScene * ToVector(axes.up)};
    // The host's offset is along the screen's axes as the camera will show them. A levelled up is not square to an
    // oblique view, so both axes are made unit and square to it here, as the camera's own view does.
    if (m_camera->alignHorizon)
        pose.up = Camera::NearestHorizonUp(pose.up);
    const glm::dvec3 right = glm::normalize(glm::cross(pose.forward, pose.up));
    const glm::dvec3 screenUp = glm::normalize(glm::cross(right, pose.forward));
    const glm::dvec3 origin = toScene * glm::dvec3(m_origin.Offset());

    pose.eye =
        origin + right * centre.horizontal + screenUp * centre.vertical - pose.forward * m_camera->pose.orthoWidth;
    pose.orthoWidth = (size.horizontal / m_camera->Aspect() + size.vertical) / 2.0;

    // No later move could bring the camera back from such a pose.
    if (!IsFinite(pose.eye) || !IsFinite(right) || !std::isfinite(pose.orthoWidth) || pose.orthoWidth <= 0.0)
        return;

    m_camera->pose = pose;
    m_camera->animation.reset();
    m_camera->changed = true;
    m_framing.userFramed = m_framing.firstFramingDone = true;
}

} // namespace Ostrel
