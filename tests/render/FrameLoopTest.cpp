/*
 * Exercises the loop that draws a view and the calls that a host makes on it from other threads.
 * Host calls leave requests that a later frame takes, while Inside runs code with the view held;
 * the tests check that the calls return even then, that their values read back at once, and that
 * the view agrees after the next frame. Others cover pacing, idle sleep, closing during a wait,
 * and the listener. Small checks of progress messages, display scale and toolpath emphasis follow
 * at the end.
 */
#include "Ostrel/camera/Camera.h"
#include "Ostrel/render/DisplayScale.h"
#include "Ostrel/render/ViewCollisions.h"
#include "Ostrel/ui/UIManager.h"
#include "tests/render/InsideView.h"
#include "tests/support/StockScene.h"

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
    // Swaps the loader's function pointer while the view is held, so no frame of that view is
    // drawing at that moment. One counter may live at a time: a second would save Count as the
    // real function, and Count would then call itself without end.
    explicit PictureCounter(const Scene& scene) : m_scene(scene)
    {
        Inside(scene, [](Render&) { s_real = std::exchange(glad_glClearColor, &Count); });
    }

    // Restores the pointer through the scene, so the counter must be destroyed before the scene
    // closes. Declaring it after the scene ensures that.
    ~PictureCounter()
    {
        Inside(m_scene, [](Render&) { glad_glClearColor = s_real; });
    }

    // Works on the difference of two readings, so pictures begun before the call do not count.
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
    // Atomic because drawing raises it while the test thread reads it.
    static inline std::atomic<int> s_count = 0;
    const Scene& m_scene;
};

TEST(FrameLoop, AnIdleViewSleepsAndDrawsNothing)
{
    Scene scene(Placement::Embedded);
    PictureCounter pictures(scene);
    scene.Set(HostTools{FlatMill(5, 30)});
    scene.Set(ToolpathBuilder().Tool("T1", {0, 0, 0}).Feed({50, 0, 0}).Feed({50, 50, 0}));
    // The new tools and toolpath must cause at least one picture; otherwise the zero below would
    // prove nothing.
    EXPECT_GT(pictures.DuringFrames(2), 0);
    // Drawing may go on for a while after a change, so the stretch of 20 frames is tried again
    // until one passes without a picture.
    EXPECT_TRUE(Eventually([&] { return pictures.DuringFrames(20) == 0; }));

    // Lower bounds on the time asleep, which no load on the machine can break: load stretches the wall time, not the
    // processor time that the process itself uses.
    const auto start = std::chrono::steady_clock::now();
    // std::clock counts processor time used by the whole process, so a loop that spins instead of
    // sleeping shows up here.
    const std::clock_t processorStart = std::clock();
    EXPECT_EQ(pictures.DuringFrames(20), 0);
    const auto wall = std::chrono::steady_clock::now() - start;
    const std::chrono::duration<double> busy((std::clock() - processorStart) / double(CLOCKS_PER_SEC));
    // Twenty frame ends have 19 full periods between them; the part before the first may be short.
    EXPECT_GE(wall, 19 * FrameState::kPeriod);
    EXPECT_LT(busy, wall / 4);
}

// What the host leaves for the view wakes the loop from its idle sleep, so that it takes effect in the next frame.
TEST(FrameLoop, ARequestWakesTheSleepingLoop)
{
    FrameSignals signals;
    HostSide host(signals);
    // One request of each kind: a setting, a command and a task to run within a frame.
    for (const HostRequest::Any& request : {HostRequest::Any(HostRequest::Decimals{3}), HostRequest::Any(Command::Play),
                                            HostRequest::Any(FrameTask{[](Render&) {}, {}})})
    {
        signals.BeginFrame();
        // The request comes before the sleep begins, so the signal has to be remembered until
        // SleepUntil looks at it.
        host.LeaveRequest(request);
        const auto start = std::chrono::steady_clock::now();
        // The two minutes are just a far deadline. Returning within one minute shows that the
        // request ended the sleep, with plenty of room for a slow machine.
        signals.SleepUntil(start + std::chrono::minutes(2));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::minutes(1)) << "it slept its whole length";
        // Waking does not consume the request. Taking it here also empties the queue, so the next
        // round again finds exactly one.
        EXPECT_EQ(host.Requests().Take().size(), 1u);
    }
}

// A request wakes the loop from its idle sleep, but not from its pace: frames begin a period apart at the most.
TEST(FrameLoop, AHostThatAsksWithoutPauseGetsAFrameAPeriod)
{
    Scene scene;
    std::atomic<bool> asking = true;
    auto host = std::async(std::launch::async,
                           [&]
                           {
                               // The counter wraps from 255 to 0, and the remainder keeps the
                               // number of decimals within 0 to 5.
                               for (uint8_t decimals = 0; asking; ++decimals)
                                   OSV_SetDecimals(scene.view, decimals % 6);
                           });
    AwaitFrames(scene, 2);

    // An upper bound on the frames, which no load on the machine can break: load only makes frames fewer.
    const uint64_t first = scene.view->Signals().FinishedFrames();
    const auto start = std::chrono::steady_clock::now();
    AwaitFrames(scene, 30);
    const uint64_t frames = scene.view->Signals().FinishedFrames() - first;
    const auto wall = std::chrono::steady_clock::now() - start;
    // Must be cleared before get, which otherwise would wait for a host that goes on asking for
    // good.
    asking = false;
    host.get();
    // A stretch of 30.5 periods can hold the ends of 31 frames, hence the one on top.
    EXPECT_LE(frames, wall / FrameState::kPeriod + 1);
}

TEST(FrameLoop, ClosingEndsAWaitThatNothingElseWould)
{
    Scene scene;
    std::latch waiting(1);
    // The view pointer is copied when the lambda is made, so the waiting thread does not read
    // scene.view while Close runs.
    const auto wait = [&, view = scene.view]
    {
        const FrameSignals::Call call(view->Signals());
        // The latch opens after the Call object exists, so closing cannot begin before this call
        // is announced.
        waiting.count_down();
        // The condition stays false whatever is drawn, so only closing can end the wait, and the
        // result is then false.
        return view->RunTaskUntil([](Render&, bool) { return false; });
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
               EXPECT_TRUE(OSV_Question(scene.view, Question::DragRotates));
               EXPECT_FALSE(OSV_Question(scene.view, Question::CollisionCheckRunning));
               // A number that is no known question gets the answer no rather than an error.
               EXPECT_FALSE(OSV_Question(scene.view, Question{1000}));
               EXPECT_EQ(OSV_SetStopConditions(scene.view, conditions), 0);
               EXPECT_EQ(OSV_GetStopConditions(scene.view), conditions);
           });
    AwaitFrames(scene);
    // After a frame the view itself must hold the conditions that the host side already reported
    // under the lock.
    EXPECT_EQ(Inside(scene, [](Render& view) { return view.Host().GetStopConditions(); }), conditions);

    // A switch that an export flips under the lock reads back at once, before any frame.
    const bool shown = OSV_Question(scene.view, Question::MachineShown);
    // Edits the view's own state directly, without a request, and the host's question must still
    // see the change.
    Inside(scene, [](Render& view) { view.Ui().Edit()->machineShown = !view.Ui().GetState().machineShown; });
    EXPECT_NE(OSV_Question(scene.view, Question::MachineShown), shown);
}

// The toolbar's setters and switch commands leave requests that the next frame takes: none of them waits for the lock,
// each reads back at once, and the view is changed by the next frame as the export under the lock changed it.
TEST(FrameLoop, SettersAndSwitchesReturnWhileTheViewIsHeldAndReadBackAtOnce)
{
    Scene scene;
    // The unit is set first, so the tolerance of 0.1 below is given and read back in inches.
    ASSERT_EQ(OSV_SetUnits(scene.view, uint32_t(MachineUnit::Imperial)), 0);
    const StockRemovalSettings removal{.refine = false, .initialBlockDistinct = true, .colorByOperation = true};
    const StockCompareSettings compare{true, 0.1f, 0.03f};
    const CollisionHighlightSettings highlight{{0, 1, 0}};
    const bool machineShown = OSV_Question(scene.view, Question::MachineShown);
    const bool rapidsShown = OSV_Question(scene.view, Question::RapidMovesShown); // no toolpath: no switch behind it

    // The same expectations hold before and after the frame, so what the host reads must not
    // change when the view takes the requests.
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
               // A negative speed change and, in the next call, an operation that does not exist
               // without a toolpath are accepted like the others.
               EXPECT_EQ(OSV_UpdateSpeed(scene.view, -0.1), 0);
               EXPECT_EQ(OSV_SetToolpathOperationVisibility(scene.view, 0, false), 0);
               // Sent three times in all: the first flips the machine's visibility, and the later
               // two cancel out, so it ends as the opposite of the start. Merging equal commands
               // into one or dropping pairs wrongly would show here.
               EXPECT_EQ(OSV_Command(scene.view, Command::ToggleMachine), 0);
               EXPECT_EQ(OSV_Command(scene.view, Command::ToggleRapidMoves), 0);
               EXPECT_EQ(OSV_Command(scene.view, Command::HideStock), 0);
               EXPECT_EQ(OSV_Command(scene.view, Command::ToggleMachine), 0);
               EXPECT_EQ(OSV_Command(scene.view, Command::ToggleMachine), 0);
               // Read while the lock is still held, so the answers cannot come from a frame that
               // has taken the requests.
               EXPECT_EQ(OSV_GetToolpathMode(scene.view), ToolpathMode::ToEnd);
               EXPECT_EQ(OSV_GetStockRemovalSettings(scene.view), removal);
               EXPECT_EQ(OSV_Question(scene.view, Question::MachineShown), !machineShown);
               EXPECT_FALSE(OSV_Question(scene.view, Question::StockShown));
           });
    expectRead("before a frame");
    AwaitFrames(scene);
    expectRead("after a frame");

    // Looks at the view's own state, to show that the requests arrived there and were not just
    // remembered on the host side.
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
    // The tolerance is given in millimetres before the unit changes, and 2.54 mm is 0.1 inch.
    // Taking the two requests in the wrong order would leave 2.54.
    const StockCompareSettings millimetres{true, 2.54f, 0.0f};
    ASSERT_EQ(OSV_SetStockCompare(scene.view, &millimetres), 0);
    ASSERT_EQ(OSV_SetUnits(scene.view, uint32_t(MachineUnit::Imperial)), 0);
    EXPECT_FLOAT_EQ(OSV_GetStockCompare(scene.view).tolerance, 0.1f);
    // No frame is awaited, so entering the view must itself bring the earlier requests into effect
    // first.
    EXPECT_FLOAT_EQ(Inside(scene, [](Render& view) { return view.GetStockCompare().tolerance; }), 0.1f);
}

// The units, the plane, the camera, the gotos and the commands that act leave requests too: none waits for the lock,
// and what the host reads of them reads back at once, to the bit as the view itself gives it after the next frame.
TEST(FrameLoop, UnitsCameraGotosAndActingCommandsReturnWhileTheViewIsHeldAndReadBackAtOnce)
{
    StockScene scene(Placement::Offscreen, 64, 64);
    scene.Set(HostTools{FlatMill(3, 20)});
    scene.Set(ToolpathBuilder().Tool("T1", {0, 0, 10}).Feed({30, 0, 10}).Feed({30, 20, 10}));
    scene.Set(BoxStock({-10, -10, 0}, {40, 30, 10}));
    scene.CutTo(0.5);
    // Set in millimetres, with values that have no exact result when divided by 25.4. A host side
    // that rounds differently from the view would miss the exact comparisons below.
    const MachineOrigin origin{10.3f, 20.7f, 5.1f};
    ASSERT_EQ(OSV_SetMachineOrigin(scene.view, &origin), 0);
    const StockCompareSettings compare{true, 0.7f, 0.3f};
    ASSERT_EQ(OSV_SetStockCompare(scene.view, &compare), 0);
    // The simulation has to be running already, or the toggle in the command table would start it
    // instead of stopping it.
    ASSERT_TRUE(OSV_Question(scene.view, Question::SimulationRunning));
    const bool horizonAligned = OSV_Question(scene.view, Question::HorizonAligned);

    const CollisionDetectionSettings collision{
        .tolerance = 0.1f, .reportAll = 1, .mode = CollisionMode::OnlyRapidMoves};
    const HostCuttingPlane plane{.mode = CuttingPlaneMode::YMinus, .clipGeometries = 1};
    const HostCameraAxes axes{.up = {0, 0, 1}, .towardsEye = {0, -1, 0}};
    const HostViewPair centre{1, 2};
    const HostViewPair size{50, 40};
    const auto answer = [&](Question question) { return OSV_Question(scene.view, question) != 0; };
    struct ReadBack
    {
        HostCuttingPlane plane;
        CollisionDetectionSettings collision;
        StockCompareSettings compare;
        MachineOrigin origin;
        std::vector<bool> answers;
    };
    // The order matters: the final list of expected answers follows it position by position.
    const Question questions[] = {Question::DragPans,          Question::Measuring,        Question::SelectingRectangle,
                                  Question::HorizonAligned,    Question::Playing,          Question::PlacingWorkpiece,
                                  Question::SimulationRunning, Question::QualityPanelShown};
    // Reads through the host's calls alone, so the same function serves under the lock and after
    // the frame.
    const auto readBack = [&]
    {
        ReadBack read{OSV_GetCuttingPlane(scene.view),
                      OSV_GetCollisionDetectionSettings(scene.view),
                      OSV_GetStockCompare(scene.view),
                      OSV_GetMachineOrigin(scene.view),
                      {}};
        for (const Question question : questions)
            read.answers.push_back(answer(question));
        return read;
    };
    const ReadBack before =
        Inside(scene,
               [&](Render&)
               {
                   // Comes before the change of unit, so its 0.1 is in millimetres and later reads
                   // as about 0.0039 inch.
                   EXPECT_EQ(OSV_SetCollisionDetectionSettings(scene.view, collision), 0);
                   EXPECT_EQ(OSV_SetUnits(scene.view, uint32_t(MachineUnit::Imperial)), 0);
                   EXPECT_EQ(OSV_SetCuttingPlane(scene.view, plane), 0);
                   // Mode 9 is unknown: the call succeeds and keeps YMinus, while the other fields
                   // are taken from it.
                   EXPECT_EQ(OSV_SetCuttingPlane(scene.view, {CuttingPlaneMode{9}, 1, 0, {}}), 0) << "keeps the mode";
                   EXPECT_EQ(OSV_SetView(scene.view, StandardView::Top), 0);
                   EXPECT_EQ(OSV_SetProjection(scene.view, Projection::Perspective), 0);
                   EXPECT_EQ(OSV_PanView(scene.view, 0.1, 0.2), 0);
                   EXPECT_EQ(OSV_RotateView(scene.view, 10, 5), 0);
                   EXPECT_EQ(OSV_SetCamera(scene.view, &axes, &centre, &size), 0);
                   EXPECT_EQ(OSV_GotoLine(scene.view, 1), 0);
                   EXPECT_EQ(OSV_GotoEntity(scene.view, 1), 0);
                   // The last of three gotos wins, which the playback time of 1.0 at the end
                   // confirms.
                   EXPECT_EQ(OSV_GotoCommand(scene.view, GotoTarget::End), 0);

                   // The rows are sent in order, and each question is asked right after its
                   // command, so a row may depend on those before it. RunSimulation starts the
                   // simulation in one row but not in the last, because RemoveStock has left
                   // nothing to simulate.
                   const struct
                   {
                       Command command;
                       Question question;
                       bool answer;
                   } commands[] = {
                       {Command::DragPans, Question::DragPans, true},
                       {Command::DragPans, Question::DragRotates, false},
                       {Command::ToggleMeasure, Question::Measuring, true},
                       {Command::ToggleAlignHorizon, Question::HorizonAligned, !horizonAligned},
                       {Command::ZoomWindow, Question::SelectingRectangle, true},
                       {Command::Play, Question::Playing, true},
                       {Command::Stop, Question::Playing, false},
                       {Command::BeginPlacingWorkpiece, Question::PlacingWorkpiece, true},
                       {Command::EndPlacingWorkpiece, Question::PlacingWorkpiece, false},
                       {Command::ToggleSimulation, Question::SimulationRunning, false},
                       {Command::RunSimulation, Question::SimulationRunning, true},
                       {Command::ToggleQualityPanel, Question::QualityPanelShown, true},
                       {Command::RemoveStock, Question::QualityPanelShown, false},
                       {Command::RemoveStock, Question::SimulationRunning, false},
                       {Command::RunSimulation, Question::SimulationRunning, false},
                   };
                   for (const auto& [command, question, expected] : commands)
                   {
                       EXPECT_EQ(OSV_Command(scene.view, command), 0);
                       EXPECT_EQ(answer(question), expected)
                           << "command " << int(command) << ", question " << int(question);
                   }
                   return readBack();
               });

    AwaitFrames(scene);
    const ReadBack after = readBack();

    // The lengths in the new unit are to the bit as the view gives back what it keeps in millimetres.
    const auto [tolerance, kept, machineOrigin] = Inside(
        scene,
        [](Render& view) {
            return std::tuple(view.Collisions().Settings().tolerance, view.GetStockCompare(), view.GetMachineOrigin());
        });
    EXPECT_FLOAT_EQ(tolerance, 0.1f / 25.4f);
    EXPECT_FLOAT_EQ(kept.tolerance, 0.7f / 25.4f);
    EXPECT_FLOAT_EQ(machineOrigin.x, 10.3f / 25.4f);
    // Both readings are held against what the view reports after the frame. Settings and origin
    // are compared exactly, so the host side must convert units just as the view does.
    for (const auto& [when, read] : {std::pair("before a frame", before), {"after a frame", after}})
    {
        SCOPED_TRACE(when);
        EXPECT_EQ(read.plane.mode, CuttingPlaneMode::YMinus);
        EXPECT_EQ(std::tuple(read.plane.clipGeometries, read.plane.followTool), std::tuple(1, 0));
        EXPECT_EQ(read.collision.mode, CollisionMode::OnlyRapidMoves);
        EXPECT_EQ(read.collision.tolerance, tolerance);
        EXPECT_EQ(read.compare, kept);
        EXPECT_EQ(std::tuple(read.origin.x, read.origin.y, read.origin.z),
                  std::tuple(machineOrigin.x, machineOrigin.y, machineOrigin.z));
        EXPECT_THAT(read.answers, testing::ElementsAre(true, true, true, !horizonAligned, false, false, false, false));
    }

    // Camera and playback time are read from the view itself, as the questions above do not cover
    // them.
    const auto [perspective, dragMode, time] =
        Inside(scene,
               [](Render& view) {
                   return std::tuple(view.GetCamera()->perspective, view.GetCamera()->leftDragMode,
                                     view.Ui().GetPlaybackTime());
               });
    EXPECT_TRUE(perspective);
    EXPECT_EQ(dragMode, LeftDragMode::Pan);
    EXPECT_EQ(time, 1.0);
}

TEST(FrameLoop, ClosingEndsAPlaybackMoveThatNoFrameCanTake)
{
    Scene scene;
    scene.Set(ToolpathBuilder().Jump({0, 0, 0}).Feed({10, 0, 0}));
    // Holding the view keeps any frame from taking the move, so the seek can end only through the
    // closing.
    HeldView held(scene);
    auto seek = std::async(std::launch::async,
                           [view = scene.view] { return OSV_SetProgress(view, 0.5, ProgressMode::TimeFraction); });
    auto closing = std::async(std::launch::async, [&] { scene.Close(); });
    // This must come before Release: once the lock is free, a frame could take the move and the
    // call could succeed.
    EXPECT_EQ(seek.get(), -1) << "the frame that would take it waits for the lock";
    held.Release();
    closing.get();
}

TEST(FrameLoop, TheListenerIsCalledOutsideTheLockAndMayCallBack)
{
    Scene scene;
    scene.Set(ToolpathBuilder().Jump({0, 0, 0}).Feed({1, 0, 0}));
    // Seeking reports events of its own, so other codes return early; answering those too would
    // seek again from within the seek.
    scene.events.onEvent = [&](ListenerCode code, int32_t)
    {
        if (code != ListenerCode::LucidraReady)
            return; // such as the report of the position that it asks for
        EXPECT_EQ(scene.Seek(0.5), 1);
        // Closing from within the listener is refused with -1, and the view stays usable.
        EXPECT_EQ(OSV_CloseView(scene.view), -1);
        // The exception must not escape into the loop. It becomes two messages, one that names the
        // listener and one with its own text.
        throw std::runtime_error("from the host");
    };
    // The event is raised under the lock, yet the seek in the listener needs a frame. It can
    // succeed only if the call comes after the lock is released.
    Inside(scene, [](Render& view) { view.Channels().Notify(ListenerCode::LucidraReady, 1); });
    EXPECT_THAT(TakeErrorMessages(), testing::ElementsAre(testing::HasSubstr("listener"), "from the host"));
}

TEST(FrameLoop, AViewWithoutAHostWindowKeepsProgressForItsOwnBar)
{
    ViewLock lock;
    HostChannels channels(nullptr, lock);
    // Each kind carries its own number plus 50, so the result shows which message a value came
    // from.
    for (const auto kind : {0, 1, 2, 3, 6, 7, 8, 9, 10, 12, 13})
        channels.Sink()(kTaskMessage, kind, 50 + kind);
    channels.Sink()(kViewClosedMessage, 4, 0);
    // Entry 7 holds 58, the value sent with kind 8, so kinds 7 and 8 share one entry and the later
    // one stands. Of the other kinds only 3, 9 and 12 leave a value, and the message of closing
    // adds none.
    EXPECT_EQ(channels.TakeProgress(), (std::map<uint32_t, uint32_t>{{3, 53}, {7, 58}, {9, 59}, {12, 62}}));
}

TEST(DisplayScale, StepsUpAtSevenTenths)
{
    // The scale goes up once its fraction passes 0.7: 163 / 96 is 1.698 and stays at 96, while 164
    // / 96 is 1.708 and gives 192. Below 96 the result stays at 96.
    for (const auto& [dpi, rounded] : {std::pair(48, 96), {96, 96}, {163, 96}, {164, 192}, {259, 192}, {260, 288}})
        EXPECT_EQ(RoundDpi(dpi), rounded);
}

TEST(ToolpathEmphasis, EasesToTheCoverageAndComesToRest)
{
    ToolpathEmphasis emphasis;
    // The same object goes through all rows, so each starts where the last came to rest: 1, then
    // 0.5, then 0.
    for (const auto& [share, factor] : {std::pair(0.9f, 1.0f), {0.3f, 0.5f}, {0.0f, 0.0f}})
    {
        const float start = emphasis.Factor();
        for (int frame = 0; frame < 100; ++frame)
        {
            const float before = emphasis.Factor();
            emphasis.Update(share, 1.0f);
            // One update moves the factor by at most 0.06, with a little room for rounding. Going
            // from 1 to 0.5 thus takes at least nine moving updates.
            EXPECT_LE(std::abs(emphasis.Factor() - before), 0.0601f);
            // The first four updates after a change of share leave the factor alone, so a brief
            // change has no visible effect.
            EXPECT_TRUE(frame > 3 || emphasis.Factor() == start);
        }
        EXPECT_NEAR(emphasis.Factor(), factor, 1e-6f);
        // At rest, Update returns false, which tells the caller that nothing is left to animate.
        EXPECT_FALSE(emphasis.Update(share, 1.0f));
    }
}

} // namespace
} // namespace Testing
