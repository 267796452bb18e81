// The exports that change the view's big structures leave tasks for its frame, and their getters read snapshots.

#include "Ostrel/toolpath/ToolpathData.h"
#include "Ostrel/tools/ToolTable.h"
#include "Ostrel/ui/UIManager.h"
#include "tests/render/InsideView.h"
#include "tests/support/StockScene.h"

#include <gmock/gmock.h>

#include <future>

namespace Testing
{
namespace
{

GeometryRecord Workpiece(std::u16string_view id, const std::vector<SimTriangle>& triangles)
{
    GeometryRecord record{.kind = GeometryKind::Workpiece, .triangles = triangles.data()};
    record.triangleCount = static_cast<int32_t>(triangles.size());
    id.copy(record.id, 36);
    return record;
}

std::tuple<float, float, float> Coordinates(const MachineOrigin& origin)
{
    return {origin.x, origin.y, origin.z};
}

// The view lock is not recursive, so a setter that took it here would never return. What the host passed is gone
// before the frame applies it, and the getters read it back.
TEST(FrameTasks, BigChangesReturnWhileTheViewIsHeldAndOutliveTheHostsData)
{
    Scene scene;
    auto tools = std::make_unique<HostTools>(HostTools{FlatMill(5, 30).Id("T1").Number(4), BallMill(3, 20).Id("T2")});
    auto path = std::make_unique<ToolpathBuilder>();
    path->Tool("T1", {0, 0, 20}).Feed({0, 0, 0}).Feed({10, 0, 0}).Tool("T2", {10, 0, 20}).Feed({20, 0, 0});
    auto triangles = std::make_unique<std::vector<SimTriangle>>(BoxTriangles({0, 0, 0}, {1, 2, 3}));
    const MachineOrigin origin{1, 2, 3};
    const CollisionDetectionSettings collision{.tolerance = 0.5f};

    HostToolpath toolpath = path->Host();
    std::vector<ToolpathMove> moves(toolpath.moves.begin(), toolpath.moves.end());
    toolpath.moves = ToCountedList(moves);
    Inside(scene,
           [&](Render&)
           {
               const HostToolTable table = tools->Table();
               const GeometryRecord part = Workpiece(u"part", *triangles);
               EXPECT_EQ(OSV_SetToolTable(scene.view, &table), 0);
               EXPECT_EQ(OSV_SetToolpath(scene.view, &toolpath), 0);
               EXPECT_EQ(OSV_CreateGeometries(scene.view, {&part, 1}, true), 0);
               EXPECT_EQ(OSV_SetMachineOrigin(scene.view, &origin), 0);
               EXPECT_EQ(OSV_SetGeometryPrecision(scene.view, 0.01, 1), 0);
               EXPECT_EQ(OSV_SetCollisionDetectionSettings(scene.view, collision), 0);
               EXPECT_EQ(OSV_AddKeyBinding(scene.view, KeyBinding{}), 0);
               EXPECT_EQ(OSV_SelectGeometry(scene.view, u"part"), 0);
               EXPECT_EQ(OSV_MountMachineSlots(scene.view, 0, nullptr, nullptr), 0);

               // The host reuses its storage at once: the table's rows where they were, and the moves.
               tools->tools[0].Number(9);
               tools->Table();
               std::ranges::fill(moves, ToolpathMove{.type = MoveType::Rapid, .end = {99, 99, 99}});
           });
    tools.reset();
    path.reset();
    triangles.reset();

    const HostToolTable table = OSV_GetToolTable(scene.view);
    ASSERT_EQ(table.toolCount, 2u);
    EXPECT_EQ(table.tools[0].toolNumber, 4u);
    EXPECT_EQ(OSV_GetCompensationTable(scene.view).count, 2u);
    EXPECT_EQ(Coordinates(OSV_GetMachineOrigin(scene.view)), Coordinates(origin));
    EXPECT_DOUBLE_EQ(OSV_GetGeometryPrecision(scene.view), 0.01);
    EXPECT_FLOAT_EQ(OSV_GetCollisionDetectionSettings(scene.view).tolerance, 0.5f);
    const GeometryRecord part = OSV_GetGeometry(scene.view, u"part");
    EXPECT_EQ(part.kind, GeometryKind::Workpiece);
    EXPECT_EQ(part.triangles, nullptr);

    const auto [kept, end] = Inside(scene,
                                    [](Render& view)
                                    {
                                        const std::vector<ToolpathMove>& applied = view.GetToolpath()->moves;
                                        return std::pair(applied.size(), applied.back().end[0]);
                                    });
    EXPECT_EQ(kept, moves.size());
    EXPECT_EQ(end, 20.0);
}

// The tables and geometries are copied for the getters when they change, and not in the frames and locked exports
// between: those hand out the copy made before. A change reads back by the next frame.
TEST(FrameTasks, TablesArePublishedWhenTheyChangeAndSharedWhileTheyDoNot)
{
    Scene scene;
    scene.Set(HostTools{FlatMill(5, 30).Id("T1").Number(4), BallMill(3, 20).Id("T2")});
    ToolpathBuilder path;
    path.Tool("T1", {0, 0, 20}).Feed({0, 0, 0}).Feed({10, 0, 0}).Tool("T2", {10, 0, 20}).Feed({20, 0, 0});
    scene.Set(path);
    const std::vector<SimTriangle> triangles = BoxTriangles({0, 0, 0}, {1, 2, 3});
    GeometryRecord part = Workpiece(u"part", triangles);
    ASSERT_EQ(OSV_CreateGeometries(scene.view, {&part, 1}, false), 0);
    ASSERT_EQ(OSV_GetGeometry(scene.view, u"part").kind, GeometryKind::Workpiece);

    HostSide& host = scene.view->Host();
    struct Copies
    {
        std::shared_ptr<const OwnedToolTable> tools;
        std::shared_ptr<const std::vector<CompensationEntry>> compensation;
        std::shared_ptr<const std::vector<GeometryRecord>> geometries;
        std::shared_ptr<const std::vector<GeometryRecord>> findable;
    };
    const auto copies = [&]
    {
        return Copies{host.ToolTableReading().Get(), host.CompensationReading().Get(), host.GeometriesReading().Get(),
                      host.FindableGeometriesReading().Get()};
    };

    // Frames that move the tool, and an export under the lock, change none of them.
    const Copies before = copies();
    for (const double position : {0.25, 0.5, 1.0})
    {
        scene.Seek(position);
        scene.RunFrame();
    }
    Inside(scene, [](Render&) {});
    const Copies idle = copies();
    EXPECT_EQ(idle.tools, before.tools);
    EXPECT_EQ(idle.compensation, before.compensation);
    EXPECT_EQ(idle.geometries, before.geometries);
    EXPECT_EQ(idle.findable, before.findable);

    // A geometry's change is copied, and the tables stay shared.
    part.color[0] = 0.5f;
    ASSERT_EQ(OSV_UpdateGeometry(scene.view, part), 0);
    EXPECT_EQ(OSV_GetGeometry(scene.view, u"part").color[0], 0.5f);
    const Copies updated = copies();
    EXPECT_NE(updated.geometries, idle.geometries);
    EXPECT_NE(updated.findable, idle.findable);
    EXPECT_EQ(updated.tools, idle.tools);
    EXPECT_EQ(updated.compensation, idle.compensation);

    // A new tool table reaches both tables' getters.
    HostTools replaced{FlatMill(6, 30).Id("T3").Number(7)};
    const HostToolTable table = replaced.Table();
    ASSERT_EQ(OSV_SetToolTable(scene.view, &table), 0);
    const HostToolTable read = OSV_GetToolTable(scene.view);
    ASSERT_EQ(read.toolCount, 1u);
    EXPECT_EQ(read.tools[0].toolNumber, 7u);
    const CompensationTable compensation = OSV_GetCompensationTable(scene.view);
    ASSERT_EQ(compensation.count, 1u);
    EXPECT_EQ(compensation.entries[0].toolNumber, 7u);

    // Removing the geometry is a change too.
    OSV_RemoveGeometry(scene.view, u"part");
    EXPECT_EQ(OSV_GetGeometry(scene.view, u"part").kind, GeometryKind::None);
    EXPECT_EQ(OSV_GetGeometries(scene.view).size(), 0u);
}

// What changes the stock's work, rather than reading it, returns while the view is held, and what reads the stock
// afterwards under the lock finds it applied in the host's order.
TEST(FrameTasks, ChangesOfTheStocksWorkReturnWhileTheViewIsHeld)
{
    StockScene scene;
    scene.Set(BoxStock({-10, -10, -10}, {10, 10, 0}));
    Inside(scene,
           [&](Render&)
           {
               EXPECT_EQ(OSV_SetStockEnhanceSettings(scene.view, {.refinementRounds = 5, .lucidraMode = true}), 0);
               EXPECT_EQ(OSV_CancelStockCalculation(scene.view), 0);
               OSV_RecalculateStock(scene.view);
               OSV_InvalidateStock(scene.view);
               OSV_AbortMeshRefinement(scene.view);
           });
    const HostStockDefinition stock = OSV_GetStock(scene.view);
    EXPECT_EQ(stock.refinementRounds, 5);
    EXPECT_TRUE(stock.lucidraMode);
}

// Tasks reach the view in the host's order among its other requests; a waited task hands back its result, and what it
// throws, while what a task that nobody waits for throws goes to the error list.
TEST(FrameTasks, RunInTheHostsOrderAndHandBackResultsAndFaults)
{
    Scene scene;
    std::optional<uint32_t> seen;
    OSV_SetToolpathMode(scene.view, ToolpathMode::ToEnd);
    scene.view->LeaveTask({[&](Render& view) { seen = view.Ui().GetState().animationMode; }, {}});
    OSV_SetToolpathMode(scene.view, ToolpathMode::Tail);
    const auto mode =
        scene.view->AskFrame([](Render& view) { return ToolpathMode{view.Ui().GetState().animationMode}; });
    EXPECT_EQ(seen, static_cast<uint32_t>(ToolpathMode::ToEnd));
    EXPECT_EQ(mode, ToolpathMode::Tail);

    // A thread that holds the lock, which no frame can take from it, applies the tasks itself.
    Inside(scene,
           [&](Render&)
           {
               EXPECT_EQ(OSV_SetGeometryPrecision(scene.view, 0.05, 0), 0);
               EXPECT_DOUBLE_EQ(OSV_GetGeometryPrecision(scene.view), 0.05);
           });

    EXPECT_THROW(scene.view->AskFrame([](Render&) { throw std::runtime_error("waited for"); }), std::runtime_error);
    scene.view->LeaveTask({[](Render&) { throw std::runtime_error("left behind"); }, {}});
    EXPECT_TRUE(scene.view->AwaitTasks(Changes::Any));
    EXPECT_THAT(TakeErrorMessages(), testing::ElementsAre("left behind"));
}

// A getter that follows a setter waits for the frame that applies it, and closing the view ends that wait, as it ends
// the wait of an export for its own task. The task then never runs.
TEST(FrameTasks, ClosingEndsTheWaitsForTasksThatNoFrameCanRun)
{
    Scene scene;
    HeldView held(scene);
    const MachineOrigin origin{1, 2, 3};
    EXPECT_EQ(OSV_SetMachineOrigin(scene.view, &origin), 0);
    auto read = std::async(std::launch::async, [view = scene.view] { return OSV_GetMachineOrigin(view); });
    std::atomic<bool> ran = false;
    auto load =
        std::async(std::launch::async, [&, view = scene.view] { return view->AskFrame([&](Render&) { ran = true; }); });
    auto closing = std::async(std::launch::async, [&] { scene.Close(); });
    EXPECT_EQ(Coordinates(read.get()), Coordinates(MachineOrigin()))
        << "the frame that would apply the origin waits for the lock";
    EXPECT_FALSE(load.get());
    held.Release();
    closing.get();
    EXPECT_FALSE(ran);
}

// Inside the host's listener the render thread runs the tasks itself, having no frame to wait for.
TEST(FrameTasks, TheListenerOnTheRenderThreadGetsWhatItSetAtOnce)
{
    Scene scene;
    std::promise<std::pair<MachineOrigin, int>> answered;
    scene.events.onEvent = [&](ListenerCode code, int32_t)
    {
        if (code != ListenerCode::LucidraReady)
            return;
        const MachineOrigin origin{4, 5, 6};
        OSV_SetMachineOrigin(scene.view, &origin);
        answered.set_value({OSV_GetMachineOrigin(scene.view), OSV_LoadMachineModels(scene.view, {})});
    };
    scene.view->LeaveTask({[](Render& view) { view.Channels().Notify(ListenerCode::LucidraReady, 1); }, {}});
    const auto [origin, loaded] = answered.get_future().get();
    EXPECT_EQ(Coordinates(origin), Coordinates(MachineOrigin{4, 5, 6}));
    EXPECT_EQ(loaded, 0);
}

} // namespace
} // namespace Testing
