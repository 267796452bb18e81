/// One picture of the view, back to front.
#include "Ostrel/render/Render.h"

#include "Ostrel/camera/AxesIndicator.h"
#include "Ostrel/camera/BoxRenderer.h"
#include "Ostrel/camera/Camera.h"
#include "Ostrel/camera/CuttingPlane.h"
#include "Ostrel/host/ColorTheme.h"
#include "Ostrel/machine/Machine.h"
#include "Ostrel/render/SimpleWnd.h"
#include "Ostrel/stock/SimulationWorkspace.h"
#include "Ostrel/toolpath/ToolpathRenderer.h"
#include "Ostrel/tools/ToolAssembly.h"
#include "Ostrel/ui/UIManager.h"
#include "Platform/GlWindow.h"

#include <glad/gl.h>

namespace Ostrel
{
namespace
{

constexpr float kFullBrightness = 1.0f;
constexpr float kBoxLineWidth = 0.5f;

/// Sets the state that every renderer may expect, and clears the window.
void BeginPicture(Platform::Size size)
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.width, size.height);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glStencilMask(0xFF);
    glStencilFunc(GL_ALWAYS, 0, 0xFF);

    const glm::vec3 background = CurrentTheme().background;
    glClearColor(background.r, background.g, background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

/// Full emphasis takes the normal sizes to the large ones. Those grow alike, so that choosing them always shows.
ToolpathSizes EmphasisedSizes(const UIContext& context, float emphasis)
{
    const float lineGrowth = emphasis * (context.toolpathLineWidthLarge - context.toolpathLineWidth);
    const float pointGrowth = emphasis * (context.toolpathPointSizeLarge - context.toolpathPointSize);
    return {.lineWidth = context.toolpathLineWidth + lineGrowth,
            .lineWidthLarge = context.toolpathLineWidthLarge + std::max(lineGrowth, 0.0f),
            .pointSize = context.toolpathPointSize + pointGrowth,
            .pointSizeLarge = context.toolpathPointSizeLarge + std::max(pointGrowth, 0.0f)};
}

bool SitsInRevolver(const Machine& machine, const ToolAssembly& tool)
{
    const auto number = static_cast<int32_t>(tool.Record().toolNumber);
    return machine.SlotToolsMounted() && machine.GetKinematics().ToolMountTransforms().contains(number);
}

} // namespace

void Render::DrawScene()
{
    BeginPicture(m_size);
    DrawSolids();
    DrawTool();
    DrawToolpath();
    m_cuttingPlane.Plane()->DrawSections(*m_camera);
    KeepDepthForPicking();
    DrawOverlays();
    m_ui->Paint();
    Present();
}

void Render::DrawSolids()
{
    const UI::State& shown = m_ui->GetState();
    const bool revolved = m_machine.Model().IsSpinning() && m_pose.turningNow;

    std::optional<SectionPlane> section;
    if (m_cuttingPlane.Plane()->IsClipping())
        section = {m_cuttingPlane.Plane()->Origin(), m_cuttingPlane.Plane()->Normal()};

    // This pass only marks the stencil buffer where the section plane opens a workpiece.
    m_workspace->Geometries().DrawGeometriesClipped(*m_camera, shown.planeClipsWorkpiece ? section : std::nullopt,
                                                    revolved);
    glClear(GL_DEPTH_BUFFER_BIT);

    // While the stock is being set down on it, the machine has to find the point under the cursor with nothing in the
    // way.
    const bool machineFirst = m_workpieceGizmo->IsHolding();
    if (shown.machineShown && machineFirst)
        m_machine.Model().Draw(kFullBrightness, *m_camera, shown.holderShown);
    if (shown.stockShown)
        m_workspace->DrawStock(*m_camera, section);
    if (shown.machineShown && !machineFirst)
        m_machine.Model().Draw(kFullBrightness, *m_camera, shown.holderShown);
    m_workspace->Geometries().DrawGeometries(*m_camera, kFullBrightness, revolved);
}

void Render::DrawTool()
{
    ToolAssembly* tool = m_frame.tool;
    if (!tool)
        return;

    const UI::State& shown = m_ui->GetState();
    const bool drawnByMachine = shown.machineShown && shown.holderShown && SitsInRevolver(m_machine.Model(), *tool);
    if (shown.toolShown && !drawnByMachine && m_display.DrawsToolMeshes())
        tool->DrawToolMeshes(*m_camera, shown.holderShown);
    if (m_display.DrawsToolOutlines())
        tool->BuildGpuTools(*m_camera);
}

void Render::DrawToolpath()
{
    m_boxRenderer->Draw(*m_camera, kBoxLineWidth);
    if (!m_ui->GetState().toolpathShown)
        return;

    m_toolpath.Renderer()->Draw(*m_camera, EmphasisedSizes(m_context, m_toolpath.EmphasisFactor()));
    m_toolpath.Renderer()->DrawHighlights(*m_camera);
}

void Render::DrawOverlays()
{
    m_cuttingPlane.Plane()->Draw(*m_camera);
    if (m_placingWorkpiece)
        m_workpieceGizmo->Draw(*m_camera);
    m_measure.Arrow()->Draw(*m_camera);

    if (m_frame.tool)
        m_frame.tool->DrawToolPoint(*m_camera, m_ui->GetState().toolShown);

    m_cornerAxes->Draw(*m_camera, true);
    if (m_display.MachineAxesShown())
        m_machineAxes->Draw(*m_camera, false);
    if (m_display.WorkpieceAxesShown())
        m_workpieceAxes->Draw(*m_camera, false);
}

bool Render::NeedsPickingDepth() const
{
    // Hovering, measuring, a pivot and a zoom window all start from the cursor in the scene; a drag may leave it.
    return m_context.IsCursorInWindow() || IsDown(m_context.leftButton) || IsDown(m_context.rightButton) ||
           IsDown(m_context.middleButton);
}

void Render::KeepDepthForPicking()
{
    if (!NeedsPickingDepth())
    {
        m_frame.pickingDepthStale = true;
        return;
    }
    // A picture of the same scene from the same camera has the depth that picking holds already, unless another
    // drawing (the machine's search under the cursor) copied a depth of its own since. Copying it again would only
    // cost a blit of the whole depth, for which a software renderer hands the scene to its rasteriser mid-frame.
    if (!m_frame.sceneChanged && !m_frame.pickingDepthStale &&
        m_camera->DepthCaptures() == m_frame.pickingDepthCapture && m_camera->DepthMatchesView())
        return;
    // A copy on the GPU, queued behind the scene: nothing waits for the picture here. It is taken under the same lock
    // as the drawing, so that it pairs this picture's depth with the camera that drew it.
    m_camera->CaptureDepth();
    m_frame.pickingDepthCapture = m_camera->DepthCaptures();
    // What lies under the cursor is looked for again in a depth that shows the scene as it is now.
    if (std::exchange(m_frame.pickingDepthStale, false))
        m_hover.cursor.reset();
}

void Render::Present()
{
    if (m_presentation)
        m_presentation->PresentBackBuffer(m_size);
    m_window->SwapBuffers();
}

} // namespace Ostrel
