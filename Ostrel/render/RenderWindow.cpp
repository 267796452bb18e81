/// The render thread's life around the frame loop: its window, and the objects that need its context.
#include "Ostrel/render/Render.h"

#include "Ostrel/camera/AxesIndicator.h"
#include "Ostrel/camera/BoxRenderer.h"
#include "Ostrel/camera/Camera.h"
#include "Ostrel/camera/CuttingPlane.h"
#include "Ostrel/host/ErrorList.h"
#include "Ostrel/host/ProgramCache.h"
#include "Ostrel/host/Text.h"
#include "Ostrel/machine/Machine.h"
#include "Ostrel/render/DisplayScale.h"
#include "Ostrel/render/Mouse3dLink.h"
#include "Ostrel/render/SimpleWnd.h"
#include "Ostrel/render/ViewCollisions.h"
#include "Ostrel/stock/SimulationWorkspace.h"
#include "Ostrel/tools/ToolAssembly.h"
#include "Ostrel/tools/ToolTable.h"
#include "Ostrel/ui/UIManager.h"
#include "Platform/GlWindow.h"

#include <glad/gl.h>

namespace Ostrel
{
namespace
{

constexpr Platform::Size kStandaloneSize{1600, 900};
constexpr int kSamples = 4;
constexpr glm::vec3 kFirstEye{100.0f, 200.0f, 400.0f};
constexpr float kFieldOfViewDegrees = 45.0f;

// A hidden window keeps the option defaults for style and size, since it shows nothing. With a
// host the window is borderless and starts at the host's client size; without one it is a
// standalone window of the fixed size.
Platform::GlWindowOptions WindowOptions(WindowHandle hostWindow, bool hidden)
{
    Platform::GlWindowOptions options{.title = "GPU Simulation", .samples = kSamples};
    if (!hidden)
    {
        options.style = hostWindow ? Platform::WindowStyle::Borderless : Platform::WindowStyle::Standalone;
        options.size = hostWindow ? Platform::ClientSize(hostWindow) : kStandaloneSize;
    }
    return options;
}

// glGetString returns null when it fails, and building a std::string from null is undefined, so a
// failed query becomes an empty text.
std::string GlString(GLenum name)
{
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "";
}

void OnKey(const Platform::KeyEvent& event, UIContext& context)
{
    switch (event.key)
    {
    case Platform::EditKey::Left: ++context.leftArrowCount; break;
    case Platform::EditKey::Right: ++context.rightArrowCount; break;
    case Platform::EditKey::Delete: ++context.deleteCount; break;
    case Platform::EditKey::Backspace: ++context.backspaceCount; break;
    // Auto-repeat of a held Enter does not count as a press. The |= keeps a real press that a
    // repeat follows before the flag is read.
    case Platform::EditKey::Enter: context.enterPressed |= !event.repeat; break;
    }
}

void OnChar(const Platform::CharEvent& event, UIContext& context)
{
    if (context.textInputActive)
        context.textInput += CodePointToWide(event.codePoint);
}

} // namespace

// Creation and teardown each hold the view lock, while the frame loop starts without it. The
// window, its context and the objects that need it are made and destroyed on this one thread.
void Render::RenderThreadMain(std::promise<bool> started)
{
    bool created = false;
    try
    {
        const std::lock_guard lock(m_lock);
        m_renderThreadId = std::this_thread::get_id();
        created = CreateRenderWindow();
    }
    catch (...)
    {
        AddCurrentException();
    }
    // Reached on every path, with false after a failure or an exception, so the waiting thread
    // always gets its answer. The lock is already released here.
    started.set_value(created);

    // After a failed creation the loop is skipped and the teardown below still runs.
    const bool closedByUser = created && RunFrameLoop();
    m_signals.Close();

    const std::lock_guard lock(m_lock);
    // The window may exist although creation failed, when a step after its assignment threw. The
    // objects made up to then still need their context to be released.
    if (m_window)
        DestroySceneObjects();
    // The handles are cleared before the window goes, so that whoever takes the lock later finds
    // null rather than a dead window.
    m_shownWindow = nullptr;
    m_context.window = nullptr;
    m_context.nativeWindow = nullptr;
    m_window.reset();
    if (closedByUser)
        m_channels.Sink()(kViewClosedMessage, 0, 0);
}

bool Render::CreateRenderWindow()
{
    // Until the context is current, the window is held only in this local, so an early return
    // destroys it and leaves the members untouched.
    auto window = Platform::GlWindow::Create(WindowOptions(m_hostWindow, m_hints.hidden));
    if (!window || !window->MakeCurrent())
        return false;

    m_window = std::move(window);
    m_context.window = m_window.get();
    m_context.nativeWindow = m_window->NativeHandle();
    if (m_presentation)
        m_window->AttachUnseen(m_hostWindow);
    else if (m_context.hostWindow)
        m_window->Embed(m_hostWindow);
    m_shownWindow = m_presentation ? m_presentation->Handle() : m_context.nativeWindow;

    m_glDescription = {GlString(GL_VENDOR), GlString(GL_RENDERER), GlString(GL_VERSION)};
    // Comes before the scene objects, which read the size and DPI that it stores. The camera and
    // the interface are still null at this point and are skipped.
    OnWindowSize(m_window->GetSize());
    CreateSceneObjects();
    return true;
}

void Render::CreateSceneObjects()
{
    m_ui = std::make_unique<UI::UIManager>(m_context);
    // A hidden view gets the interface object alone; the camera, axes, plane and gizmo stay null,
    // so code that uses them has to test for that.
    if (m_hints.hidden)
        return;

    m_ui->Resize(m_size.width, m_size.height);
    m_ui->Edit()->toolbarShown = true;
    m_ui->Edit()->playbackPanelShown = true;

    m_camera = std::make_unique<Camera>(&m_context, m_size.width, m_size.height, kFirstEye, kFieldOfViewDegrees);
    m_toolpath.CreateRenderer();
    m_boxRenderer = std::make_unique<BoxRenderer>();
    for (auto* axes : {&m_cornerAxes, &m_machineAxes, &m_workpieceAxes})
        *axes = std::make_unique<AxesIndicator>(AxesIndicator::ForView());
    m_cuttingPlane.Create(m_context);
    m_workpieceGizmo = std::make_unique<Gnomon>(m_context, Gnomon::Purpose::Point);
    m_measure.CreateArrow();
    // Holds a reference to the camera, so it is made after it and destroyed before it.
    m_mouse3d = std::make_unique<Mouse3dLink>(*m_camera, m_lock);
}

// The order matters: the 3D mouse link goes before the camera it refers to, the collision run is
// aborted before the workspace and machine shut down, and the frame's tool pointer is cleared
// before the tools are released. The shared programs go last, after the objects that draw.
void Render::DestroySceneObjects()
{
    m_mouse3d.reset();
    m_collisions->Run().Abort();
    m_workspace->Shutdown();
    m_machine.Model().Shutdown();

    m_frame.tool = nullptr;
    m_tools.Release();

    m_ui.reset();
    m_camera.reset();
    m_toolpath.DestroyRenderer();
    m_boxRenderer.reset();
    for (auto* axes : {&m_cornerAxes, &m_machineAxes, &m_workpieceAxes})
        axes->reset();
    m_cuttingPlane.Destroy();
    m_workpieceGizmo.reset();
    m_measure.DestroyArrow();

    ProgramCache::ReleaseContextPrograms();
}

void Render::OnWindowSize(Platform::Size size)
{
    // An empty size is ignored, so the last usable size stays in force and nothing is resized to
    // zero.
    if (size.IsEmpty())
        return;

    // With a presentation window the own window is unseen, so the DPI comes from the host window.
    const int dpi = GetScaledDpi(m_presentation ? m_hostWindow : m_context.nativeWindow);
    m_context.dpi = glm::uvec2(dpi);
    m_context.dpiScale = glm::vec2(static_cast<float>(dpi) / UIContext::kBaseDpi);
    m_context.windowSize = glm::vec2(size.width, size.height);
    m_size = size;

    if (m_camera)
        m_camera->SetViewport(size.width, size.height);
    if (m_ui)
        m_ui->Resize(size.width, size.height);
    RequestRedraw();
}

void Render::PollWindowEvents()
{
    for (const Platform::WindowEvent& event : m_window->PollEvents())
    {
        if (const auto* resize = std::get_if<Platform::ResizeEvent>(&event))
            OnWindowSize(resize->size);
        else if (const auto* key = std::get_if<Platform::KeyEvent>(&event))
            OnKey(*key, m_context);
        else if (const auto* character = std::get_if<Platform::CharEvent>(&event))
            OnChar(*character, m_context);
        else if (const auto* scroll = std::get_if<Platform::ScrollEvent>(&event))
            m_mouse.wheelTotal += scroll->notches;
    }
}

void Render::FollowPresentationSize()
{
    if (!m_presentation)
        return;
    const Platform::Size shown = Platform::ClientSize(m_presentation->Handle());
    // The new size is stored even when it is empty. Going from 800x600 to empty and back to
    // 800x600 therefore counts as a change and is handled again.
    if (std::exchange(m_presentationSize, shown) == shown || shown.IsEmpty())
        return;

    // The frame is drawn at the rounded DPI and stretched to the monitor's.
    const int rawDpi = Platform::MonitorDpi(m_presentation->Handle());
    const int roundedDpi = GetScaledDpi(m_presentation->Handle());
    m_context.offscreenScale = static_cast<float>(roundedDpi) / static_cast<float>(rawDpi);

    // Multiplying before dividing keeps the integer arithmetic from losing the ratio. With a
    // rounded DPI of 96 and a raw one of 120, a width of 1500 is drawn at 96 * 1500 / 120 = 1200,
    // and the scale is 0.8.
    const Platform::Size drawn{roundedDpi * shown.width / rawDpi, roundedDpi * shown.height / rawDpi};
    if (drawn != m_size)
        m_window->Resize(drawn);
    // Uses the size that the window really has, and runs even without a resize so that the DPI is
    // read anew.
    OnWindowSize(m_window->GetSize());
}

} // namespace Ostrel
