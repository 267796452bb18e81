/// One picture of the view, back to front.
#include "Ostrel/render/Render.h"

#include "Ostrel/camera/AxesIndicator.h"
#include "Ostrel/camera/BoxRenderer.h"
#include "Ostrel/camera/Camera.h"
#include "Ostrel/camera/CuttingPlane.h"
#include "Ostrel/camera/MeasureArrow.h"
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
    m_cuttingPlane->DrawSections(*m_camera);
    AwaitPicture();
    m_camera->CaptureDepth();
    DrawOverlays();
    m_ui->Paint();
    Present();
}

void Render::DrawSolids()
{
    const UI::State& shown = m_ui->GetState();
    const bool revolved = m_machine->IsSpinning() && m_pose.turningNow;

    std::optional<SectionPlane> section;
    if (m_cuttingPlane->IsClipping())
        section = {m_cuttingPlane->Origin(), m_cuttingPlane->Normal()};

    // This pass only marks the stencil buffer where the section plane opens a workpiece.
    m_workspace->Geometries().DrawGeometriesClipped(*m_camera, shown.planeClipsWorkpiece ? section : std::nullopt,
                                                    revolved);
    glClear(GL_DEPTH_BUFFER_BIT);

    // While the stock is being set down on it, the machine has to find the point under the cursor with nothing in the
    // way.
    const bool machineFirst = m_workpieceGizmo->IsHolding();
    if (shown.machineShown && machineFirst)
        m_machine->Draw(kFullBrightness, *m_camera, shown.holderShown);
    if (shown.stockShown)
        m_workspace->DrawStock(*m_camera, section);
    if (shown.machineShown && !machineFirst)
        m_machine->Draw(kFullBrightness, *m_camera, shown.holderShown);
    m_workspace->Geometries().DrawGeometries(*m_camera, kFullBrightness, revolved);
}

void Render::DrawTool()
{
    ToolAssembly* tool = m_frame.tool;
    if (!tool)
        return;

    const UI::State& shown = m_ui->GetState();
    const bool drawnByMachine = shown.machineShown && shown.holderShown && SitsInRevolver(*m_machine, *tool);
    if (shown.toolShown && !drawnByMachine && m_toolDisplayMode != ToolDisplayMode::Outlines)
        tool->DrawToolMeshes(*m_camera, shown.holderShown);
    if (m_toolDisplayMode != ToolDisplayMode::Meshes)
        tool->BuildGpuTools(*m_camera);
}

void Render::DrawToolpath()
{
    m_boxRenderer->Draw(*m_camera, kBoxLineWidth);
    if (!m_ui->GetState().toolpathShown)
        return;

    m_toolpathRenderer->Draw(*m_camera, EmphasisedSizes(m_context, m_toolpathDisplay.emphasis.Factor()));
    m_toolpathRenderer->DrawHighlights(*m_camera);
}

void Render::DrawOverlays()
{
    m_cuttingPlane->Draw(*m_camera);
    if (m_placingWorkpiece)
        m_workpieceGizmo->Draw(*m_camera);
    m_measureArrow->Draw(*m_camera);

    if (m_frame.tool)
        m_frame.tool->DrawToolPoint(*m_camera, m_ui->GetState().toolShown);

    m_cornerAxes->Draw(*m_camera, true);
    if (m_machineAxesShown)
        m_machineAxes->Draw(*m_camera, false);
    if (m_workpieceAxesShown)
        m_workpieceAxes->Draw(*m_camera, false);
}

void Render::AwaitPicture()
{
    // The scene is drawn here, and on a software renderer that is most of a frame. Reading the depth back would wait
    // for it under the lock; waiting first, without it, lets the host's calls through meanwhile.
    const ViewLock::Released released(m_lock);
    glFinish();
}

void Render::Present()
{
    // This is where the thread waits for the picture to be finished; it touches nothing that an export does.
    const ViewLock::Released released(m_lock);
    if (m_presentation)
        m_presentation->PresentBackBuffer(m_size);
    m_window->SwapBuffers();
}

} // namespace Ostrel
