// When the host hears of a cut, and that no order of calls makes it wait for ever.

#include "tests/support/StockScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <future>
#include <random>

namespace Testing
{
namespace
{

// Drives a view through sequences of calls and checks which reports reach the host, how many there
// are, and which stock can be read in between. The fixture supplies a tool and a slot but no
// stock, so each test decides when there is something to cut. Scene events carry the reports:
// waiting takes them one after the other, while Values lists those received so far, which is how
// duplicates show. Volumes tell whether the stock is whole, slotted or partly cut. Several tests
// call from a second thread or from inside the listener.
constexpr double kBlockVolume = 40.0 * 20.0 * 10.0;
// The mill of radius 3 cuts 6 wide and 5 deep over the whole length of 40, which takes 1200 of
// 8000 and leaves 6800.
constexpr double kSlottedVolume = kBlockVolume - 40.0 * 6.0 * 5.0;
constexpr double kVolumeTolerance = 20.0;

HostStockDefinition Block()
{
    return BoxStock({-20, -10, -10}, {20, 10, 0});
}

/// A slot right through the block, `passes` times over.
ToolpathBuilder Slot(int passes = 1)
{
    ToolpathBuilder path;
    // The tool starts beside the block, already at depth. Between x = -25 and 25 its round ends
    // stop at 22 beyond either side of the block, so the slot is a plain box.
    path.Tool("T1", {-25.0, 0.0, -5.0});
    // Passes go back and forth without lifting: the even ones end at 25, the odd ones at -25. Any
    // pass after the first removes nothing more.
    for (int pass = 0; pass < passes; ++pass)
        path.Feed({pass % 2 == 0 ? 25.0 : -25.0, 0.0, -5.0});
    return path;
}

/// Takes minutes, so a test that ends has stopped it.
ToolpathBuilder EndlessJob()
{
    // Only the first pass changes the volume, the others just keep the cut busy.
    return Slot(200'000);
}

// Gives each test a fresh view with a mill and one slot. No stock is set here, so tests can look
// at the time before there is one.
class StockProtocol : public testing::Test
{
protected:
    StockProtocol()
    {
        scene.Set(HostTools{FlatMill(3, 20)});
        scene.Set(Slot());
    }

    // Counts all the reports since the scene began, also those already waited for, so a test can
    // tell that none came twice.
    size_t FinishedCuts() const { return scene.events.Values(ListenerCode::StockFinished).size(); }
    bool WaitForCut() { return scene.events.WaitFor(ListenerCode::StockFinished).has_value(); }

    StockScene scene;
};

// Asks for everything twice, first with no stock ever set and then with an empty definition.
// Getters must answer with nothing, and requests must still end with a report, or a host waiting
// for one would hang.
TEST_F(StockProtocol, WithoutAStockEverythingIsEmpty)
{
    HostTool tool = FlatMill(3, 20);
    const CutSegment segment;
    for (const bool hasSetup : {false, true})
    {
        if (hasSetup)
            scene.Set(HostStockDefinition());
        EXPECT_EQ(OSV_GetStock(scene.view).kind, StockKind::None);
        EXPECT_EQ(OSV_GetCurrentStockModel(scene.view, nullptr).count, 0u);
        EXPECT_EQ(OSV_GetRefinedMesh(scene.view, nullptr).count, 0u);
        EXPECT_EQ(OSV_GetStockRenderingData(scene.view).wordCount, 0u);
        EXPECT_EQ(OSV_GetDexelData(scene.view).offsetCount, 0u);
        EXPECT_FALSE(OSV_GetInitialStockVolume(scene.view).valid);
        EXPECT_EQ(OSV_ExportSolid(scene.view, u"unwritten.stl"), -1);
        EXPECT_EQ(OSV_CutStock(scene.view, {&segment, 1}, &tool.Entry()), 0);
        EXPECT_TRUE(WaitForCut()) << "there is nothing to cut";
        OSV_InvalidateStock(scene.view);
        OSV_AbortMeshRefinement(scene.view);
        OSV_RunMeshRefinement(scene.view);
        // The value is 0 as nothing was refined; a run that completes reports 100.
        EXPECT_EQ(scene.events.WaitFor(ListenerCode::StockMeshFinished), 0);
    }
    // A position can be reached without a stock too, so this must return.
    scene.CutTo(1.0);
}

// One request for a position meets two obstacles in turn, the cleared run flag and then the hold.
// It has to outlast both and be reported a single time once the last one is gone.
TEST_F(StockProtocol, ARequestIsReportedOnceAndOnlyWhenReached)
{
    // The simulation starts out running, so toggling clears the flag.
    OSV_Command(scene.view, Command::ToggleSimulation);
    scene.Set(Block());
    scene.Seek(1.0);
    EXPECT_NEAR(scene.Surface().Volume(), kBlockVolume, kVolumeTolerance);
    scene.RunFrame();
    EXPECT_EQ(FinishedCuts(), 0u) << "the run flag is clear";

    OSV_Command(scene.view, Command::HoldStock);
    // The hold is set before the simulation runs again, so there is no moment in which the cut
    // could start.
    OSV_Command(scene.view, Command::RunSimulation);
    scene.RunFrame();
    EXPECT_EQ(FinishedCuts(), 0u) << "the stock is held";

    OSV_Command(scene.view, Command::ReleaseStock);
    ASSERT_TRUE(WaitForCut());
    EXPECT_NEAR(scene.Surface().Volume(), kSlottedVolume, kVolumeTolerance);
    // One more frame gives a wrong second report the chance to appear before the count is read.
    scene.RunFrame();
    EXPECT_EQ(FinishedCuts(), 1u) << "an unchanged position is no request";
}

TEST_F(StockProtocol, ARequestThatRestartsTheCutIsReportedWithTheStockHiddenOrMissing)
{
    // Without any stock the request ends at once.
    ASSERT_EQ(scene.Seek(0.5), 1);
    ASSERT_TRUE(WaitForCut());

    scene.Set(Block());
    OSV_Command(scene.view, Command::HideStock);
    ASSERT_EQ(scene.Seek(1.0), 1);
    ASSERT_TRUE(WaitForCut());
    EXPECT_NEAR(scene.Surface().Volume(), kSlottedVolume, kVolumeTolerance) << "the hidden stock is cut";
    EXPECT_EQ(FinishedCuts(), 2u);
}

// Sets stocks that are identical, that differ in quality alone or that differ in size. Each one
// must be cut from the start, even though the position asked for is the one already reached.
TEST_F(StockProtocol, ANewStockIsCutAnewEvenWhenOnlyItsGridDiffers)
{
    HostStockDefinition stock = Block();
    scene.Set(stock);
    scene.CutTo(1.0);
    scene.Set(stock);
    scene.CutTo(1.0);

    const double coarseCell = scene.CellSize();
    // Quality changes only the size of the cells, so the expected volumes stay the same.
    stock.quality = 0.05f;
    scene.Set(stock);
    // Read before the next request: the new stock is still whole.
    EXPECT_NEAR(scene.Surface().Volume(), kBlockVolume, kVolumeTolerance);
    scene.CutTo(1.0);
    EXPECT_LT(scene.CellSize(), coarseCell);
    EXPECT_NEAR(scene.Surface().Volume(), kSlottedVolume, kVolumeTolerance);

    scene.Set(BoxStock({-20, -10, -20}, {20, 10, 0}));
    scene.CutTo(1.0);
    // This block is 20 high instead of 10, hence twice the volume.
    EXPECT_NEAR(OSV_GetInitialStockVolume(scene.view).volume, 2.0 * kBlockVolume, kVolumeTolerance);

    OSV_Command(scene.view, Command::RemoveStock);
    EXPECT_EQ(OSV_GetStock(scene.view).kind, StockKind::None);
    EXPECT_TRUE(scene.Surface().triangles.empty());
    scene.CutTo(0.5);
    // One report for each of the five CutTo calls. Neither setting a stock nor removing it adds
    // one.
    EXPECT_EQ(FinishedCuts(), 5u);
}

/// A placement by matrix that scales each axis by `scale`.
HostPlacement Scaling(float scale)
{
    HostPlacement placement{.mode = PlacementMode::Matrix};
    // Elements 0, 5 and 10 are the diagonal, which is the same whether the matrix is stored by
    // rows or by columns.
    placement.matrix[0] = placement.matrix[5] = placement.matrix[10] = scale;
    placement.matrix[15] = 1.0f;
    return placement;
}

// Before each case an ordinary block is set and slotted. A refused stock must leave that block in
// place with its cut, while an accepted one replaces it.
TEST_F(StockProtocol, AStockThatNoGridOfFloatsCanHoldIsRefusedAndTheStockBeforeStays)
{
    // Takes half the edge, so 5e14 gives a cube 1e15 across.
    const auto cube = [](float half) { return BoxStock(glm::vec3(-half), glm::vec3(half)); };
    HostStockDefinition shrunk = Block(), grown = Block();
    // Each placement scales the grid beyond what its inverse can hold, though together they leave the stock as it is.
    shrunk.setupPlacement = Scaling(1e-30f);
    shrunk.stockPlacement = Scaling(1e30f);
    grown.setupPlacement = Scaling(1e15f);
    grown.stockPlacement = Scaling(1e-15f);
    const struct
    {
        const char* name;
        HostStockDefinition stock;
        bool builds;
    } cases[] = {{"a cube 1e15 across", cube(5e14f), false},
                 {"a cube 2e30 across", cube(1e30f), false},
                 {"a setup placement that shrinks by 1e-30", shrunk, false},
                 {"a setup placement that grows by 1e15", grown, false},
                 {"a bar 1e15 long and 20 by 10 across", BoxStock({0, 0, 0}, {1e15f, 20, 10}), false},
                 {"a cube 1e9 across", cube(5e8f), true}};
    for (const auto& [name, stock, builds] : cases)
    {
        SCOPED_TRACE(name);
        scene.Set(Block());
        scene.CutTo(1.0);
        scene.Set(stock);
        EXPECT_EQ(TakeErrorMessages().empty(), builds);
        const HostStockDefinition returned = OSV_GetStock(scene.view);
        // The conditional yields a temporary copy, whose life the const reference extends to the
        // end of the loop body.
        const HostStockDefinition& kept = builds ? stock : Block();
        EXPECT_TRUE(std::ranges::equal(returned.boxMinimum, kept.boxMinimum) &&
                    std::ranges::equal(returned.boxMaximum, kept.boxMaximum) &&
                    std::ranges::equal(returned.setupPlacement.matrix, kept.setupPlacement.matrix) &&
                    std::ranges::equal(returned.stockPlacement.matrix, kept.stockPlacement.matrix))
            << "the host reads back the stock that is cut";

        const ReturnedMesh surface = scene.Surface();
        // Without this the loop over the vertices would pass on an empty mesh.
        ASSERT_FALSE(surface.vertices.empty());
        for (const glm::dvec3& vertex : surface.vertices)
            ASSERT_TRUE(std::isfinite(vertex.x) && std::isfinite(vertex.y) && std::isfinite(vertex.z))
                << vertex.x << ", " << vertex.y << ", " << vertex.z;
        if (builds)
            EXPECT_GT(surface.Bounds().second.x, 4.9e8);
        else
            EXPECT_NEAR(surface.Volume(), kSlottedVolume, kVolumeTolerance);
    }
}

// Changing the tools repeats the cut up to the current position but sends no report for it, so the
// test polls the volume. The wider mill leaves 8000 - 40 * 8 * 5 = 6400, and the count of reports
// stays at 1.
TEST_F(StockProtocol, NewToolsAreCutUpToThePositionWithoutBeingAsked)
{
    scene.Set(Block());
    scene.CutTo(1.0);
    scene.Set(HostTools{FlatMill(4, 20)});
    EXPECT_TRUE(Eventually(
        [&] { return std::abs(scene.Surface().Volume() - (kBlockVolume - 40.0 * 8.0 * 5.0)) < kVolumeTolerance; }));
    EXPECT_EQ(FinishedCuts(), 1u);
}

TEST_F(StockProtocol, TheListenerMayCallBack)
{
    std::vector<double> volumes;
    uint32_t dexelValues = 0;
    // The listener calls back into the view: it reads the stock, asks for a second cut on the
    // first report and for the refinement on the second. Testing the number of volumes ends the
    // chain, since each recalculation brings another report.
    scene.events.onEvent = [&](ListenerCode code, int32_t)
    {
        if (code != ListenerCode::StockFinished)
            return;
        volumes.push_back(scene.Surface().Volume());
        dexelValues = OSV_GetDexelData(scene.view).segmentCount;
        if (volumes.size() == 1)
            OSV_RecalculateStock(scene.view);
        else
            OSV_RunMeshRefinement(scene.view);
    };
    scene.Set(Block());
    scene.Seek(1.0);
    EXPECT_EQ(scene.events.WaitFor(ListenerCode::StockMeshFinished), 100);

    ASSERT_EQ(volumes.size(), 2u);
    EXPECT_NEAR(volumes[0], kSlottedVolume, kVolumeTolerance);
    // Compared exactly, because repeating the same cut has to give the very same mesh.
    EXPECT_EQ(volumes[1], volumes[0]);
    EXPECT_GT(dexelValues, 0u);
}

TEST_F(StockProtocol, CancellingEndsACut)
{
    scene.Set(EndlessJob());
    scene.Set(Block());
    scene.Seek(1.0);
    // Progress shows that the cut is under way, so the cancel hits a running cut and not a queued
    // one.
    ASSERT_TRUE(scene.events.WaitFor(ListenerCode::CutProgress));
    OSV_CancelStockCalculation(scene.view);
    ASSERT_TRUE(WaitForCut());
    // The stock is cut only in part at this point, yet its surface must have no gaps.
    EXPECT_TRUE(scene.Surface().IsClosed());

    // A cancelled cut must not spoil the view: going back to the start gives the whole block.
    scene.CutTo(0.0);
    EXPECT_NEAR(scene.Surface().Volume(), kBlockVolume, kVolumeTolerance);
}

// A cancel is reported on its own, also when the host asks for a position right after it.
TEST_F(StockProtocol, ACancelAndThePositionAfterItAreReportedApart)
{
    scene.Set(EndlessJob());
    scene.Set(Block());
    scene.Seek(1.0);
    ASSERT_TRUE(scene.events.WaitFor(ListenerCode::CutProgress));
    OSV_CancelStockCalculation(scene.view);
    // Sent without waiting for the cancel's report, so that the two could be merged into one if
    // they were not kept apart.
    scene.Seek(0.0);
    ASSERT_TRUE(WaitForCut()) << "the cancel";
    ASSERT_TRUE(WaitForCut()) << "the position after it";
    EXPECT_NEAR(scene.Surface().Volume(), kBlockVolume, kVolumeTolerance);
    EXPECT_EQ(FinishedCuts(), 2u);
}

// Does the same in a view that is not shown and in an embedded one, as the result must not depend
// on whether frames are being drawn.
TEST_F(StockProtocol, TheStockShowsAHostCutWhenTheCallReturns)
{
    StockScene shown(Placement::Embedded);
    for (StockScene* view : {&scene, &shown})
    {
        SCOPED_TRACE(view == &scene ? "hidden" : "shown");
        view->Set(Block());
        HostTool tool = FlatMill(3, 20);
        const CutSegment slot{.start = {-25, 0, -5}, .end = {25, 0, -5}};
        ASSERT_EQ(OSV_CutStock(view->view, {&slot, 1}, &tool.Entry()), 0);

        // Read before the report: what the host reads next is already the slotted block.
        const ReturnedMesh surface = view->Surface();
        EXPECT_NEAR(surface.Volume(), kSlottedVolume, kVolumeTolerance);
        EXPECT_TRUE(surface.IsClosed());
        EXPECT_GT(OSV_GetDexelData(view->view).segmentCount, 0u);
        EXPECT_EQ(view->events.WaitFor(ListenerCode::StockFinished), 100);
    }
}

/// What ends a host's wait for its cut, each from a view of its own: a cut that a reset leaves queued goes on with the
/// new stock, and its progress must not be taken for that of the next call.
struct WaitEnding
{
    const char* name;
    std::function<void(StockScene&)> end;
};

// GoogleTest finds this by the type's namespace and prints the name instead of the raw bytes of
// the parameter.
void PrintTo(const WaitEnding& ending, std::ostream* out)
{
    *out << ending.name;
}

class HostCutWait : public StockProtocol, public testing::WithParamInterface<WaitEnding>
{
};

// OSV_CutStock blocks its caller, so one thread cuts, another ends the cut and the test's own
// thread watches both. If the ending failed to wake the first, the last get would not return.
TEST_P(HostCutWait, EndsWhenAnotherThreadEndsTheCut)
{
    // The same slot 200,000 times over. The vector is declared before the future, whose destructor
    // waits for the thread, so the segments outlive the call that reads them.
    const std::vector<CutSegment> segments(200'000, {.start = {-25, 0, -5}, .end = {25, 0, -5}});
    scene.Set(Block());
    // Copied before the threads start, so the cutting thread does not read the scene while the
    // ending changes it.
    Render* const view = scene.view;
    auto cut = std::async(std::launch::async,
                          [&, view]
                          {
                              HostTool tool = FlatMill(3, 20);
                              return OSV_CutStock(view, ToHostArray(segments), &tool.Entry());
                          });
    ASSERT_TRUE(Eventually([&] { return !scene.events.Values(ListenerCode::CutProgress).empty(); }));
    // A wait of zero only asks for the state: timeout means that the call has not returned yet.
    EXPECT_EQ(cut.wait_for(std::chrono::seconds(0)), std::future_status::timeout) << "the cut takes minutes";

    auto ending = std::async(std::launch::async, [&] { GetParam().end(scene); });
    ending.get();
    EXPECT_EQ(cut.get(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    StockProtocol, HostCutWait,
    testing::Values(WaitEnding{"Cancel", [](StockScene& scene) { OSV_CancelStockCalculation(scene.view); }},
                    WaitEnding{"Invalidate", [](StockScene& scene) { OSV_InvalidateStock(scene.view); }},
                    WaitEnding{"NewStock",
                               [](StockScene& scene) {
                                   scene.Set(BoxStock({-20, -10, -10}, {20, 10, -1}));
                               }},
                    WaitEnding{"Close", [](StockScene& scene) { scene.Close(); }}),
    [](const testing::TestParamInfo<WaitEnding>& info) { return std::string(info.param.name); });

// First an abort right after the start, then a complete run, and at last a view that closes with a
// run still going. The abort leaves no mesh and, as the count of 1 shows, no finished report of
// its own.
TEST_F(StockProtocol, ARefinementCanBeAbortedOrClosedOn)
{
    scene.Set(Block());
    scene.CutTo(1.0);
    OSV_RunMeshRefinement(scene.view);
    OSV_AbortMeshRefinement(scene.view);
    EXPECT_EQ(OSV_GetRefinedMesh(scene.view, nullptr).count, 0u);

    EXPECT_NEAR(scene.Refined().Volume(), kSlottedVolume, kVolumeTolerance);
    EXPECT_EQ(scene.events.Values(ListenerCode::StockMeshFinished).size(), 1u);

    scene.CutTo(0.5);
    OSV_RunMeshRefinement(scene.view);
    scene.RunFrame();
    scene.Close();
}

TEST_F(StockProtocol, ANewStockEndsTheRefinementOfTheOldOne)
{
    // The listener drops the stock at the refinement's first progress, so that the run is surely under way then.
    const std::function<void()> drops[] = {[&] {
                                               scene.Set(BoxStock({-20, -10, -10}, {20, 10, -4}));
                                           },
                                           [&] { OSV_Command(scene.view, Command::RemoveStock); }};
    // The index of the drop to make, or -1 for none. It is atomic because the test and the
    // listener may use it from different threads.
    std::atomic<int> pendingDrop = -1;
    scene.events.onEvent = [&](ListenerCode code, int32_t)
    {
        // The exchange disarms the drop as it reads it, so only the first progress report of a run
        // drops the stock and later ones find -1.
        if (const int drop = code == ListenerCode::StockMeshProgress ? pendingDrop.exchange(-1) : -1; drop >= 0)
            drops[drop]();
    };

    for (int drop = 0; drop < 2; ++drop)
    {
        scene.Set(Block());
        scene.CutTo(1.0);
        pendingDrop = drop;
        OSV_RunMeshRefinement(scene.view);

        // The old stock's run ends with nothing refined, and none of its mesh is left to read.
        EXPECT_EQ(scene.events.WaitFor(ListenerCode::StockMeshFinished), 0);
        EXPECT_EQ(OSV_GetRefinedMesh(scene.view, nullptr).count, 0u);
    }
    OSV_RunMeshRefinement(scene.view);
    EXPECT_EQ(scene.events.WaitFor(ListenerCode::StockMeshFinished), 0)
        << "without a stock, and with nothing to wait for";

    scene.Set(BoxStock({-20, -10, -10}, {20, 10, -4}));
    scene.CutTo(1.0);
    // This block is 6 high with its top at z = -4, so the slot down to -5 is only 1 deep: 4800 -
    // 240 = 4560.
    EXPECT_NEAR(scene.Refined().Volume(), 40.0 * 20.0 * 6.0 - 40.0 * 6.0 * 1.0, kVolumeTolerance);
}

// The block is 2 wide and 4 high, less than the mill's 6 and the slot's 5, so nothing is left of
// it. The refinement must still finish, with 0 as its result and a single step of progress.
TEST_F(StockProtocol, RefiningAStockThatIsCutAwayStillEnds)
{
    scene.Set(BoxStock({-5, -1, -4}, {5, 1, 0}));
    scene.CutTo(1.0);
    EXPECT_TRUE(scene.Surface().triangles.empty());
    OSV_RunMeshRefinement(scene.view);
    EXPECT_EQ(scene.events.WaitFor(ListenerCode::StockMeshFinished), 0);
    EXPECT_EQ(scene.events.Values(ListenerCode::StockMeshProgress), std::vector<int32_t>{100});
}

TEST_F(StockProtocol, TheHighestQualityFitsTheDevice)
{
    HostStockDefinition stock = Block();
    stock.quality = 1.0f;
    OSV_SetStockRemovalSettings(scene.view, {.gridSurfaceOnly = true});
    scene.Set(stock);
    scene.CutTo(1.0);

    // A device that cannot hold the field says so, and cuts a coarser one.
    const StockRenderingData data = OSV_GetStockRenderingData(scene.view);
    // Fewer cells than this means that the device got a coarser grid, which must come with exactly
    // one message. With the full grid there must be none.
    const bool reduced = double{data.cellCounts[0]} * data.cellCounts[1] * data.cellCounts[2] < 1.9e8;
    EXPECT_EQ(TakeErrorMessages().size(), reduced ? 1u : 0u);
    // Ten times tighter than the tolerance elsewhere, and it holds for the reduced grid too.
    EXPECT_NEAR(scene.Surface().Volume(), kSlottedVolume, 2.0);
}

// Two threads each make 60 random calls on one view, in which results are ignored. What counts is
// that the calls return and that the view can afterwards be brought back to a known state.
TEST_F(StockProtocol, AnyOrderOfCallsFromTwoThreadsLeavesAWorkingView)
{
    const auto callAtRandom = [this](unsigned seed)
    {
        // Each thread has a generator of its own, so its sequence of calls depends on its seed
        // alone, though not how the two interleave.
        std::mt19937 random(seed);
        Render* view = scene.view;
        HostTool tool = FlatMill(2, 20);
        const CutSegment segment{.start = {0, -15, -2}, .end = {0, 15, -2}};
        const std::function<void()> calls[] = {
            [&] { OSV_CreateStock(view, random() % 2 ? Block() : BarStock(8.0f, -10.0f, 0.0f)); },
            [&] { OSV_SetProgress(view, random() % 5 / 4.0, ProgressMode::TimeFraction); },
            [&] { scene.Set(random() % 4 ? Slot(1 + random() % 3) : ToolpathBuilder()); },
            [&] { scene.Set(random() % 4 ? HostTools{FlatMill(3, 20)} : HostTools{}); },
            [&] {
                OSV_CutStock(view, {&segment, 1}, &tool.Entry());
            },
            [&] { OSV_CancelStockCalculation(view); },
            [&] { OSV_RecalculateStock(view); },
            [&] { OSV_InvalidateStock(view); },
            [&] { OSV_GetCurrentStockModel(view, nullptr); },
            [&] { OSV_GetDexelData(view); },
            [&] { OSV_RunMeshRefinement(view); },
            [&] { OSV_AbortMeshRefinement(view); },
            [&] { OSV_SetStockEnhanceSettings(view, {.refinementRounds = 1, .enhance = random() % 2 == 0}); },
            [&] { OSV_SetStockRemovalSettings(view, {.gridSurfaceOnly = random() % 2 == 0}); },
            [&] { OSV_Command(view, random() % 3 ? Command::ToggleSimulation : Command::RemoveStock); },
        };
        for (int call = 0; call < 60; ++call)
            calls[random() % std::size(calls)]();
    };
    // Doubling leaves the odd number for the other thread, so the two differ and neighbouring
    // seeds of GoogleTest share no sequence.
    const unsigned seed = 2 * GTEST_FLAG_GET(random_seed);
    auto other = std::async(std::launch::async, callAtRandom, seed + 1);
    callAtRandom(seed);
    other.get();

    // The random calls may have left any stock, and the simulation stopped. Both are reset, then
    // tools, path and stock are set anew. A host cut that survived would take a further 20 * 4 * 2
    // - 6 * 4 * 2 = 112 off the slotted block, well beyond the tolerance of 20.
    OSV_Command(scene.view, Command::RemoveStock);
    OSV_Command(scene.view, Command::RunSimulation);
    scene.Set(HostTools{FlatMill(3, 20)});
    scene.Set(Slot());
    scene.Set(Block());
    scene.Seek(1.0);
    // Polled, since reports of earlier calls may still be waiting and would end a wait for a
    // report too soon.
    EXPECT_TRUE(Eventually([&] { return std::abs(scene.Surface().Volume() - kSlottedVolume) < kVolumeTolerance; }));
    for (const std::string& message : TakeErrorMessages())
        EXPECT_EQ(message, "A previous cut was already running");
}

} // namespace
} // namespace Testing
