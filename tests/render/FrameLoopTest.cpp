#include "Ostrel/render/DisplayScale.h"
#include "Ostrel/ui/UIManager.h"
#include "tests/render/InsideView.h"

#include <glad/gl.h>
#include <gmock/gmock.h>

#include <ctime>
#include <future>
#include <latch>
#include <tuple>

namespace Testing
{
namespace
{

/// Counts the pictures that any view begins, by standing in for the function that sets their background.
class PictureCounter
{
public:
    explicit PictureCounter(const Scene& scene) : m_scene(scene)
    {
        Inside(scene, [](Render&) { s_real = std::exchange(glad_glClearColor, &Count); });
    }

    ~PictureCounter()
    {
        Inside(m_scene, [](Render&) { glad_glClearColor = s_real; });
    }

    int DuringFrames(uint64_t frames)
    {
        const int before = s_count;
        AwaitFrames(m_scene, frames);
        return s_count - before;
    }

private:
    static void GLAD_API_PTR Count(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha)
    {
        ++s_count;
        s_real(red, green, blue, alpha);
    }

    static inline PFNGLCLEARCOLORPROC s_real = nullptr;
    static inline std::atomic<int> s_count = 0;
    const Scene& m_scene;
};

TEST(FrameLoop, AnIdleViewSleepsAndDrawsNothing)
{
    Scene scene(Placement::Embedded);
    PictureCounter pictures(scene);
    scene.Set(HostTools{FlatMill(5, 30)});
    scene.Set(ToolpathBuilder().Tool("T1", {0, 0, 0}).Feed({50, 0, 0}).Feed({50, 50, 0}));
    EXPECT_GT(pictures.DuringFrames(2), 0);
    EXPECT_TRUE(Eventually([&] { return pictures.DuringFrames(20) == 0; }));

    // Lower bounds on the time asleep, which no load on the machine can break: load stretches the wall time, not the
    // processor time that the process itself uses.
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t processorStart = std::clock();
    EXPECT_EQ(pictures.DuringFrames(20), 0);
    const auto wall = std::chrono::steady_clock::now() - start;
    const std::chrono::duration<double> busy((std::clock() - processorStart) / double(CLOCKS_PER_SEC));
    EXPECT_GE(wall, 19 * FrameState::kPeriod);
    EXPECT_LT(busy, wall / 4);
}

TEST(FrameLoop, ClosingEndsAWaitThatNothingElseWould)
{
    Scene scene;
    std::latch waiting(1);
    const auto wait = [&, view = scene.view]
    {
        const FrameSignals::Call call(view->Signals());
        const std::lock_guard lock(view->Lock());
        waiting.count_down();
        return view->WaitUntil([] { return false; });
    };
    auto result = std::async(std::launch::async, wait);
    waiting.wait();
    scene.Close();
    EXPECT_FALSE(result.get());
}

// The view lock is not recursive, so an export that took it here would never return.
TEST(FrameLoop, QuestionsAndStopConditionsAreAnsweredWhileTheViewIsHeld)
{
    Scene scene;
    const StopConditions conditions{.toolChange = 1, .rapidToStock = 1, .optionalStop = 1};
    Inside(scene,
           [&](Render&)
           {
               EXPECT_TRUE(OSV_Question(scene.view, Question::HasMachine));
               EXPECT_FALSE(OSV_Question(scene.view, Question::CollisionCheckRunning));
               EXPECT_FALSE(OSV_Question(scene.view, Question{1000}));
               EXPECT_EQ(OSV_SetStopConditions(scene.view, conditions), 0);
               EXPECT_EQ(OSV_GetStopConditions(scene.view), conditions);
           });
    AwaitFrames(scene);
    EXPECT_EQ(Inside(scene, [](Render& view) { return view.GetStopConditions(); }), conditions);

    // A switch that an export flips under the lock reads back at once, before any frame.
    const bool shown = OSV_Question(scene.view, Question::MachineShown);
    Inside(scene, [](Render& view) { view.Ui().Edit()->machineShown = !view.Ui().GetState().machineShown; });
    EXPECT_NE(OSV_Question(scene.view, Question::MachineShown), shown);
}

// The toolbar's setters and switch commands leave requests that the next frame takes: none of them waits for the lock,
// each reads back at once, and the view is changed by the next frame as the export under the lock changed it.
TEST(FrameLoop, SettersAndSwitchesReturnWhileTheViewIsHeldAndReadBackAtOnce)
{
    Scene scene;
    ASSERT_EQ(OSV_SetUnits(scene.view, uint32_t(MachineUnit::Imperial)), 0);
    const StockRemovalSettings removal{.refine = false, .initialBlockDistinct = true, .colorByOperation = true};
    const StockCompareSettings compare{true, 0.1f, 0.03f};
    const CollisionHighlightSettings highlight{{0, 1, 0}};
    const bool machineShown = OSV_Question(scene.view, Question::MachineShown);
    const bool rapidsShown = OSV_Question(scene.view, Question::RapidMovesShown); // no toolpath: no switch behind it

    const auto expectRead = [&](const char* when)
    {
        SCOPED_TRACE(when);
        EXPECT_EQ(OSV_GetToolpathMode(scene.view), ToolpathMode::ToEnd);
        EXPECT_EQ(OSV_GetStockRemovalSettings(scene.view), removal);
        EXPECT_EQ(OSV_GetCollisionHighlightSettings(scene.view).flags[0], 0);
        EXPECT_EQ(OSV_Question(scene.view, Question::MachineShown), !machineShown);
        EXPECT_EQ(OSV_Question(scene.view, Question::RapidMovesShown), rapidsShown);
        EXPECT_FALSE(OSV_Question(scene.view, Question::StockShown));
        // To the bit as the view gives back what it keeps in millimetres.
        EXPECT_EQ(OSV_GetStockCompare(scene.view), Inside(scene, [](Render& view) { return view.GetStockCompare(); }));
    };
    Inside(scene,
           [&](Render&)
           {
               EXPECT_EQ(OSV_SetToolpathMode(scene.view, ToolpathMode::ToEnd), 0);
               EXPECT_EQ(OSV_SetStockRemovalSettings(scene.view, removal), 0);
               EXPECT_EQ(OSV_SetStockCompare(scene.view, &compare), 0);
               EXPECT_EQ(OSV_SetCollisionHighlightSettings(scene.view, highlight), 0);
               EXPECT_EQ(OSV_SetDecimals(scene.view, 5), 0);
               EXPECT_EQ(OSV_UpdateSpeed(scene.view, -0.1), 0);
               EXPECT_EQ(OSV_SetToolpathOperationVisibility(scene.view, 0, false), 0);
               EXPECT_EQ(OSV_Command(scene.view, Command::ToggleMachine), 0);
               EXPECT_EQ(OSV_Command(scene.view, Command::ToggleRapidMoves), 0);
               EXPECT_EQ(OSV_Command(scene.view, Command::HideStock), 0);
               EXPECT_EQ(OSV_Command(scene.view, Command::ToggleMachine), 0);
               EXPECT_EQ(OSV_Command(scene.view, Command::ToggleMachine), 0);
               EXPECT_EQ(OSV_GetToolpathMode(scene.view), ToolpathMode::ToEnd);
               EXPECT_EQ(OSV_GetStockRemovalSettings(scene.view), removal);
               EXPECT_EQ(OSV_Question(scene.view, Question::MachineShown), !machineShown);
               EXPECT_FALSE(OSV_Question(scene.view, Question::StockShown));
           });
    expectRead("before a frame");
    AwaitFrames(scene);
    expectRead("after a frame");

    const auto [mode, kept, tolerance, decimals, shown] =
        Inside(scene,
               [](Render& view)
               {
                   const UI::State& ui = view.Ui().GetState();
                   return std::tuple(ToolpathMode{ui.animationMode}, view.GetStockRemovalSettings(),
                                     view.GetStockCompare().tolerance, ui.decimals, ui.machineShown);
               });
    EXPECT_EQ(mode, ToolpathMode::ToEnd);
    EXPECT_EQ(kept, removal);
    EXPECT_FLOAT_EQ(tolerance, 0.1f);
    EXPECT_EQ(decimals, 5);
    EXPECT_EQ(shown, !machineShown);
}

// An export under the lock comes after the requests that the host left before it.
TEST(FrameLoop, AnExportUnderTheLockFollowsTheRequestsLeftBeforeIt)
{
    Scene scene;
    const StockCompareSettings millimetres{true, 2.54f, 0.0f};
    ASSERT_EQ(OSV_SetStockCompare(scene.view, &millimetres), 0);
    ASSERT_EQ(OSV_SetUnits(scene.view, uint32_t(MachineUnit::Imperial)), 0);
    EXPECT_FLOAT_EQ(OSV_GetStockCompare(scene.view).tolerance, 0.1f);
    EXPECT_FLOAT_EQ(Inside(scene, [](Render& view) { return view.GetStockCompare().tolerance; }), 0.1f);
}

TEST(FrameLoop, ClosingEndsAPlaybackMoveThatNoFrameCanTake)
{
    Scene scene;
    scene.Set(ToolpathBuilder().Jump({0, 0, 0}).Feed({10, 0, 0}));
    std::latch held(1);
    std::promise<void> release;
    auto holder = std::async(std::launch::async,
                             [&]
                             {
                                 Inside(scene,
                                        [&](Render&)
                                        {
                                            held.count_down();
                                            release.get_future().wait();
                                        });
                             });
    held.wait();
    auto seek = std::async(std::launch::async,
                           [view = scene.view] { return OSV_SetProgress(view, 0.5, ProgressMode::TimeFraction); });
    auto closing = std::async(std::launch::async, [&] { scene.Close(); });
    EXPECT_EQ(seek.get(), -1) << "the frame that would take it waits for the lock";
    release.set_value();
    closing.get();
    holder.get();
}

TEST(FrameLoop, TheListenerIsCalledOutsideTheLockAndMayCallBack)
{
    Scene scene;
    scene.Set(ToolpathBuilder().Jump({0, 0, 0}).Feed({1, 0, 0}));
    scene.events.onEvent = [&](ListenerCode code, int32_t)
    {
        if (code != ListenerCode::LucidraReady)
            return; // such as the report of the position that it asks for
        EXPECT_EQ(scene.Seek(0.5), 1);
        EXPECT_EQ(OSV_CloseView(scene.view), -1);
        throw std::runtime_error("from the host");
    };
    Inside(scene, [](Render& view) { view.Channels().Notify(ListenerCode::LucidraReady, 1); });
    EXPECT_THAT(TakeErrorMessages(), testing::ElementsAre(testing::HasSubstr("listener"), "from the host"));
}

TEST(FrameLoop, AViewWithoutAHostWindowKeepsProgressForItsOwnBar)
{
    ViewLock lock;
    HostChannels channels(nullptr, lock);
    for (const auto kind : {0, 1, 2, 3, 6, 7, 8, 9, 10, 12, 13})
        channels.Sink()(kTaskMessage, kind, 50 + kind);
    channels.Sink()(kViewClosedMessage, 4, 0);
    EXPECT_EQ(channels.TakeProgress(), (std::map<uint32_t, uint32_t>{{3, 53}, {7, 58}, {9, 59}, {12, 62}}));
}

TEST(DisplayScale, StepsUpAtSevenTenths)
{
    for (const auto& [dpi, rounded] : {std::pair(48, 96), {96, 96}, {163, 96}, {164, 192}, {259, 192}, {260, 288}})
        EXPECT_EQ(RoundDpi(dpi), rounded);
}

TEST(ToolpathEmphasis, EasesToTheCoverageAndComesToRest)
{
    ToolpathEmphasis emphasis;
    for (const auto& [share, factor] : {std::pair(0.9f, 1.0f), {0.3f, 0.5f}, {0.0f, 0.0f}})
    {
        const float start = emphasis.Factor();
        for (int frame = 0; frame < 100; ++frame)
        {
            const float before = emphasis.Factor();
            emphasis.Update(share, 1.0f);
            EXPECT_LE(std::abs(emphasis.Factor() - before), 0.0601f);
            EXPECT_TRUE(frame > 3 || emphasis.Factor() == start);
        }
        EXPECT_NEAR(emphasis.Factor(), factor, 1e-6f);
        EXPECT_FALSE(emphasis.Update(share, 1.0f));
    }
}

} // namespace
} // namespace Testing
