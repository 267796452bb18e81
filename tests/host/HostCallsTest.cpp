// A host's calls come back: from the listener, during playback and while the view cuts, each call returns as its
// header says, and at once where it says nothing of waiting.

#include "tests/support/FixtureMachines.h"
#include "tests/support/StockScene.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>

namespace Testing
{
namespace
{

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

/// Longer than any of these calls' work takes on a software renderer, so that only a call that never returns exceeds
/// it.
constexpr auto kHang = 60s;

/// A call that returns in this time did not wait for a frame: a frame of this view, cutting in 1600 x 900, takes 500 ms
/// and more here. The thread may lose the processor for tens of milliseconds on a loaded machine, whatever it does.
constexpr auto kAtOnce = 250ms;

/// Ends the process when `done` is not ready in time: a view whose call hangs cannot be closed either.
template <class Result>
void ExpectReady(std::future<Result>& done, const char* what)
{
    if (done.wait_for(kHang) == std::future_status::ready)
        return;
    std::fprintf(stderr, "%s did not return\n", what);
    std::abort();
}

/// Back and forth across the stock at y between -8 and 8.
ToolpathBuilder Zigzag(int moves)
{
    ToolpathBuilder path;
    path.Tool("T1", {-20.0, -8.0, 5.0}).Feed({-20.0, -8.0, -2.0});
    for (int move = 1; move < moves; ++move)
        path.Feed({move % 2 ? 20.0 : -20.0, -8.0 + 16.0 * move / moves, -2.0});
    return path;
}

GeometryRecord Fixture(const std::vector<SimTriangle>& triangles)
{
    GeometryRecord record{.kind = GeometryKind::Fixture, .triangles = triangles.data()};
    record.triangleCount = static_cast<int32_t>(triangles.size());
    std::u16string_view(u"clamp").copy(record.id, 36);
    return record;
}

TEST(HostCalls, AWaitingCallFromTheListenerReturnsAndTheViewCloses)
{
    const std::vector<SimTriangle> box = BoxTriangles({40, 40, 0}, {50, 50, 10});
    const GeometryRecord clamp = Fixture(box);
    std::promise<int> created;
    std::future<int> createdResult = created.get_future();
    bool asked = false;

    auto scene = std::make_unique<StockScene>();
    scene->events.onEvent = [&](ListenerCode code, int32_t)
    {
        if (code == ListenerCode::StockFinished && !std::exchange(asked, true))
            created.set_value(OSV_CreateGeometries(scene->view, {&clamp, 1}, false));
    };
    scene->Set(Zigzag(4));
    scene->Set(BoxStock({-30, -12, -12}, {30, 12, 0}));
    scene->Seek(1.0);
    ExpectReady(createdResult, "OSV_CreateGeometries in the listener");
    EXPECT_EQ(createdResult.get(), 0);

    // The geometry is there for the host's next call.
    EXPECT_EQ(OSV_GetGeometry(scene->view, u"clamp").kind, GeometryKind::Fixture);

    std::future<void> closed = std::async(std::launch::async, [&] { scene.reset(); });
    ExpectReady(closed, "OSV_CloseView after a waiting call in the listener");
}

TEST(HostCalls, AHostsCutReturnsWhileTheViewPlaysInALoop)
{
    StockScene scene(Placement::Offscreen);
    HostTool tool = FlatMill(4, 30);
    scene.Set(HostTools{tool});
    scene.Set(Zigzag(400));
    scene.Set(BoxStock({-30, -30, -12}, {30, 30, 0}));
    scene.CutTo(0.0);
    for (const Command command : {Command::ShowInterface, Command::ToggleLoop, Command::Play})
        OSV_Command(scene.view, command);

    // Beside the zigzag, so that only the host's cut reaches there.
    const CutSegment slot{.start = {-15, 20, -5}, .end = {15, 20, -5}, .toolAxis = {0, 0, 1}};
    std::future<int> cut = std::async(std::launch::async,
                                      [&] {
                                          return OSV_CutStock(scene.view, {&slot, 1}, &tool.Entry());
                                      });
    const bool returned = cut.wait_for(kHang) == std::future_status::ready;
    EXPECT_TRUE(returned) << "OSV_CutStock waited for the playback to end";
    EXPECT_EQ(OSV_Question(scene.view, Question::Playing), 1);
    OSV_Command(scene.view, Command::Stop);
    ExpectReady(cut, "OSV_CutStock after Stop");
    EXPECT_EQ(cut.get(), 0);

    // The slot's floor is there and nothing stands above it.
    const ReturnedMesh surface = scene.Surface();
    int onFloor = 0, above = 0;
    for (const glm::dvec3& vertex : surface.vertices)
        if (std::abs(vertex.x) < 12.0 && std::abs(vertex.y - 20.0) < 1.0)
        {
            onFloor += vertex.z < -4.5;
            above += vertex.z > -4.5;
        }
    EXPECT_GT(onFloor, 0);
    EXPECT_EQ(above, 0);
}

TEST(HostCalls, TheWindowHandleIsAnsweredWithoutAFrame)
{
    StockScene scene(Placement::Offscreen, 1600, 900);
    WindowHandle first = nullptr;
    ASSERT_EQ(OSV_GetWindowHandle(scene.view, &first), 0);
    ASSERT_NE(first, nullptr);

    scene.Set(HostTools{FlatMill(4, 30)});
    scene.Set(Zigzag(400));
    HostStockDefinition fine = BoxStock({-30, -12, -12}, {30, 12, 0});
    fine.quality = 0.5f;
    scene.Set(fine);
    scene.Seek(1.0);

    // While the stock is cut, frames take far longer than a call that does not wait may.
    Clock::duration longest{};
    int calls = 0;
    while (scene.events.Values(ListenerCode::StockFinished).empty())
    {
        WindowHandle handle = nullptr;
        const Clock::time_point start = Clock::now();
        OSV_GetWindowHandle(scene.view, &handle);
        longest = std::max(longest, Clock::now() - start);
        EXPECT_EQ(handle, first);
        ++calls;
    }
    EXPECT_GT(calls, 0);
    EXPECT_LT(longest, kAtOnce) << std::chrono::duration<double, std::milli>(longest).count() << " ms";
}

/// The machine's parts that have a mesh.
int MeshedParts(Render* view)
{
    int parts = 0;
    for (const GeometryRecord& record : OSV_GetGeometries(view))
        parts += record.kind == GeometryKind::MachineComponent && record.meshPath[0] != u'\0';
    return parts;
}

TEST(HostCalls, LoadingModelsFromAFolderReturnsOnceTheFolderIsRead)
{
    Scene scene;
    const MachineKit kit = MakeMill();
    ASSERT_EQ(OSV_CreateMachine(scene.view, kit.definition.c_str(), DefinitionLayout::Definition, MachineUnit::Metric),
              0);
    ASSERT_EQ(OSV_LoadMachineModels(scene.view, ToHostArray(kit.Models())), 0);
    const int fromMemory = MeshedParts(scene.view);
    ASSERT_GT(fromMemory, 0);

    const TempFolder root;
    for (const auto& [path, bytes] : kit.files)
        root.Write(std::filesystem::path("mill") / path, bytes);
    const std::u16string folder = (root / "mill" / "").u16string();
    ASSERT_EQ(OSV_CreateMachine(scene.view, kit.definition.c_str(), DefinitionLayout::Definition, MachineUnit::Metric),
              0);
    ASSERT_EQ(OSV_LoadMachineModelsPath(scene.view, folder.c_str()), 0);
    std::filesystem::remove_all(root / "mill");
    EXPECT_EQ(MeshedParts(scene.view), fromMemory) << "the folder was read after the call returned";
}

} // namespace
} // namespace Testing
