#include "Ostrel/render/Render.h"

#include "Ostrel/camera/AxesIndicator.h"
#include "Ostrel/camera/BoxRenderer.h"
#include "Ostrel/camera/Camera.h"
#include "Ostrel/camera/CuttingPlane.h"
#include "Ostrel/host/CustomSettings.h"
#include "Ostrel/host/Files.h"
#include "Ostrel/host/Folders.h"
#include "Ostrel/machine/Machine.h"
#include "Ostrel/machine/OptimizedMeshCache.h"
#include "Ostrel/render/Mouse3dLink.h"
#include "Ostrel/render/SimpleWnd.h"
#include "Ostrel/render/ViewCollisions.h"
#include "Ostrel/render/ViewGeometries.h"
#include "Ostrel/session/SessionData.h"
#include "Ostrel/stock/SimulationWorkspace.h"
#include "Ostrel/tools/ToolAssembly.h"
#include "Ostrel/tools/ToolTable.h"
#include "Ostrel/ui/UIManager.h"
#include "Platform/GlWindow.h"
#include "Platform/WindowSystem.h"

#include <atomic>
#include <chrono>

namespace Ostrel
{
namespace
{

/// Expiring the mesh cache walks a folder tree, so only about one view in this many does it.
constexpr unsigned kClosesPerCacheExpiry = 10;

/// Whether this close is one of those, by a generator that cannot throw, as a destructor needs (splitmix64, seeded
/// by the clock, so that processes that close few views take their turns).
bool IsCacheExpiryDue()
{
    static std::atomic<uint64_t> state = std::chrono::steady_clock::now().time_since_epoch().count();
    uint64_t z = state.fetch_add(0x9E3779B97F4A7C15) + 0x9E3779B97F4A7C15;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
    return (z ^ (z >> 31)) % kClosesPerCacheExpiry == 0;
}

} // namespace

Render::Render(WindowHandle hostWindow, const ViewHints& hints)
    : m_hostWindow(hostWindow), m_hints(hints), m_channels(hostWindow, m_lock), m_host(m_signals),
      m_machine(hints.toolAxisIsDirection), m_workspace(std::make_unique<SimulationWorkspace>()),
      m_geometries(
          std::make_unique<ViewGeometries>(m_machine.Model(), *m_workspace, [this] { UpdateGeometryToggles(); })),
      m_collisions(
          std::make_unique<ViewCollisions>(m_context.labels, m_channels, m_channels.Sink(), m_machine.Model(), m_units))
{
    LoadStoredColorsOnce();
    m_context.labels = ProcessLabels();
    m_context.closing = m_signals.ClosingToken();
    m_context.hostWindow = hints.hidden ? nullptr : hostWindow;
    if (const std::filesystem::path folder = GetSettingsFolder(); !folder.empty())
        ApplyCustomSettings(ReadTextFile(folder / "custom settings.json"), m_context);

    // Until the host or a machine sets an origin, stock and geometries stand where the toolpath cuts them.
    m_machine.Model().SetUserOrigin(glm::vec3(0.0f));

    m_workspace->SetListener(&m_channels);
    m_workspace->SetMessageSink(m_channels.Sink());
    m_workspace->SetStop(m_signals.ClosingToken());
}

Render::~Render()
{
    StopView();
    if (IsCacheExpiryDue())
        CleanOptimizedMeshCache();
}

bool Render::StartView()
{
    static std::mutex viewStartMutex;
    {
        const std::lock_guard oneAtATime(viewStartMutex);

        // Should the presentation window fail, the view is embedded instead.
        if (m_hints.offscreenPresentation && m_context.hostWindow)
            m_presentation = SimpleWnd::Create(m_hostWindow);

        std::promise<bool> started;
        std::future<bool> result = started.get_future();
        m_renderThread = std::thread(&Render::RenderThreadMain, this, std::move(started));
        Platform::WaitServingWindows([&](std::chrono::milliseconds timeout)
                                     { return result.wait_for(timeout) == std::future_status::ready; });
        if (!result.get())
            return false;
    }
    m_signals.WaitForFrameAfter(0);
    return m_signals.FinishedFrames() > 0;
}

void Render::StopView()
{
    m_signals.Close();
    if (m_renderThread.joinable())
        m_renderThread.join();
    m_signals.WaitForCallsToEnd();
    m_collisions->Run().Shutdown();
    m_presentation.reset();
}

} // namespace Ostrel
