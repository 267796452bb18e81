/// A small host: it machines a plate on a three-axis mill, in a window of the library's own.
///
///     machining            plays the program until the window is closed
///     machining part.stl   cuts it at once, checks it for collisions, writes the result, and waits for Enter

#include "examples/Job.h"
#include "examples/Mill.h"

#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

using namespace Ostrel;

namespace
{

class Events : public CallbackListener
{
public:
    void Notify(ListenerCode code, int32_t) override
    {
        const std::scoped_lock lock(m_mutex);
        m_arrived.insert(code);
        m_changed.notify_all();
    }

    /// Calls `start`, and waits for the event that ends what it starts.
    void Await(ListenerCode code, auto start)
    {
        std::unique_lock lock(m_mutex);
        m_arrived.erase(code);
        lock.unlock();
        start();
        lock.lock();
        m_changed.wait(lock, [&] { return m_arrived.contains(code); });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::set<ListenerCode> m_arrived;
};

/// For the states that a host without a window of its own gets no event about.
void PollWhile(auto condition)
{
    while (condition())
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

bool IsOpen(Render* view)
{
    WindowHandle window = nullptr;
    OSV_GetWindowHandle(view, &window);
    return window != nullptr;
}

void SetUp(Render* view)
{
    Example::MakeMill().LoadInto(view);

    const Example::ToolCrib tools = Example::MakeTools();
    const HostToolTable table = tools.Table();
    OSV_SetToolTable(view, &table);

    const Example::Program program = Example::MakeProgram();
    const HostToolpath toolpath = program.Toolpath();
    OSV_SetToolpath(view, &toolpath);

    const Example::Solid vice =
        Example::MakeVice(std::to_array(Example::kBlock.boxMinimum), std::to_array(Example::kBlock.boxMaximum));
    const GeometryRecord fixture{.kind = GeometryKind::Fixture,
                                 .color = {0.25f, 0.33f, 0.42f},
                                 .id = u"vice",
                                 .triangles = vice.Triangles().data(),
                                 .triangleCount = static_cast<int32_t>(vice.Triangles().size())};
    const Example::Solid design = Example::MakeWorkpiece();
    const GeometryRecord workpiece{.kind = GeometryKind::Workpiece,
                                   .hidden = GeometryVisibility::Hidden,
                                   .id = u"plate",
                                   .triangles = design.Triangles().data(),
                                   .triangleCount = static_cast<int32_t>(design.Triangles().size())};
    const GeometryRecord geometries[] = {fixture, workpiece};
    OSV_CreateGeometries(view, {geometries, 2}, false);

    OSV_SetStockRemovalSettings(view, {.initialBlockDistinct = true, .colorByTool = true});
    OSV_CreateStock(view, Example::kBlock);
    OSV_SetToolpathMode(view, ToolpathMode::CurrentOperation);
    OSV_SetView(view, StandardView::Reset);
    OSV_Command(view, Command::RunSimulation);
}

void CutAndExport(Render* view, Events& events, const std::filesystem::path& file)
{
    // Green where the stock is within 0.2 of the design, blue where it has stock left, red where it was cut too deep.
    const StockCompareSettings compare{.enabled = true, .tolerance = 0.2f};
    OSV_SetStockCompare(view, &compare);
    events.Await(ListenerCode::StockFinished, [&] { OSV_SetProgress(view, 1.0, ProgressMode::TimeFraction); });
    events.Await(ListenerCode::CollisionFinished, [&] { OSV_RunCollisionDetection(view); });
    events.Await(ListenerCode::CompareValuesReady, [&] { OSV_RunMeshRefinement(view); });
    OSV_ExportSolid(view, file.u16string().c_str());
    PollWhile([&] { return OSV_Question(view, Question::ExportingSolid); });

    std::printf("Removed %.0f mm^3 with %zu collisions. Press Enter to close.\n",
                OSV_GetInitialStockVolume(view).volume - OSV_GetFinalStockVolume(view).volume,
                OSV_GetCollisionReport(view).size());
    std::fflush(stdout);
    std::getchar();
}

/// True when there were any.
bool PrintErrors()
{
    const ErrorArray errors = OSV_GetErrors();
    for (uint32_t i = 0; i < errors.count; ++i)
    {
        const std::u8string message = std::filesystem::path(errors.items[i].message).u8string();
        std::fprintf(stderr, "%s\n", reinterpret_cast<const char*>(message.c_str()));
    }
    OSV_DestroyErrors(errors);
    return errors.count > 0;
}

} // namespace

int main(int argc, char** argv)
{
    Render* view = OSV_InitOpenGL() ? OSV_CreateView(nullptr) : nullptr;
    if (!view)
    {
        PrintErrors();
        std::fputs("No view could be opened. It takes a display with OpenGL 4.3.\n", stderr);
        return 1;
    }

    Events events;
    OSV_SetCallbackListener(view, &events);
    SetUp(view);
    if (argc > 1)
    {
        CutAndExport(view, events, argv[1]);
    }
    else
    {
        OSV_Command(view, Command::Play);
        PollWhile([&] { return IsOpen(view); });
    }

    OSV_CloseView(view);
    OSV_TerminateOpenGL();
    return PrintErrors() ? 1 : 0;
}
