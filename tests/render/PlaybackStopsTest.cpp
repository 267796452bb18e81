// Playing to an end or to a stop condition.

#include "Ostrel/render/PlaybackStops.h"

#include "Ostrel/render/ViewCollisions.h"
#include "Ostrel/toolpath/ToolpathData.h"
#include "Ostrel/tools/ToolTable.h"
#include "Ostrel/ui/UIManager.h"
#include "tests/render/InsideView.h"
#include "tests/support/FixtureMachines.h"
#include "tests/support/StockScene.h"

#include <gmock/gmock.h>

namespace Testing
{
namespace
{

using testing::DoubleNear;
using testing::Pointwise;

/// Ten feed moves of equal length, so that the move that ends at x ends at the time x / 100. The tool changes at 30,
/// the operation at 50, and there is an optional stop at 70.
ToolpathBuilder TenMoves()
{
    ToolpathBuilder path;
    path.Tool("T1", {0, 0, 0});
    for (double x = 10; x <= 100; x += 10)
    {
        // The operation ends before the feed to 50 is added, which makes that feed the first move
        // of the next operation. The stop belongs to the end of that first move, at 0.5.
        if (x == 50)
            path.EndOperation(1);
        path.Feed({x, 0, 0});
        if (x == 30)
            path.Tool("T2", {x, 0, 0});
    }
    return path.EndOperation(2);
}

class StopFinder : public testing::Test
{
protected:
    // The path is 100 mm of feed, so a marker on the move to 70 stands for the time 0.7.
    StopFinder()
    {
        toolpath.SetToolpath(TenMoves().Host());
        toolpath.markers = {MoveTo(70)};
    }

    // The tool change at 30 is a move of its own, which shifts those behind it by one: the move to
    // 20 has the index 2, the move to 40 the index 5.
    static uint32_t MoveTo(uint32_t x) { return x / 10 + (x > 30); }

    /// Every stop on the way, when a single frame is enough to get there.
    std::vector<double> StopsBetween(double from, double to, const StopConditions& conditions)
    {
        std::vector<double> times;
        // Each search goes on from the stop just found, so a stop must not be found again at its
        // own time. If one were, the loop would not end; the limit of ten below turns that into a
        // failed comparison.
        while (const auto stop = stops.Find({toolpath, tools, checker, events, labels}, conditions, from, to))
        {
            times.push_back(from = stop->time);
            if (times.size() > 10)
                break;
        }
        return times;
    }

    // Pointwise compares the lengths too, so Are({}) asks for no stop at all.
    static auto Are(std::vector<double> times) { return Pointwise(DoubleNear(1e-9), times); }

    UiLabelTable labels;
    ToolpathData toolpath;
    ToolTable tools;
    LimitEventChecker checker{labels};
    CutEventLists events;
    PlaybackStops stops;
};

TEST_F(StopFinder, EachEventOfTheProgramStopsOnceInEitherDirection)
{
    // All eight conditions are on, but the lists of cut events are empty, so only the tool change,
    // the operation and the marker can stop here.
    const StopConditions all{1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_THAT(StopsBetween(0, 1, all), Are({0.3, 0.5, 0.7}));
    EXPECT_THAT(StopsBetween(1, 0, all), Are({0.7, 0.5, 0.3}));
    EXPECT_THAT(StopsBetween(0, 1, {.operationChange = 1}), Are({0.5}));
    EXPECT_THAT(StopsBetween(0.31, 0.49, all), Are({}));
    EXPECT_THAT(StopsBetween(0, 1, {}), Are({}));
}

TEST_F(StopFinder, FaultsOfTheCutStopInOrderEvenWhenTheyAreKnownLate)
{
    const StopConditions faults{.rapidToStock = 1, .stoppedSpindleCuts = 1, .holderToStock = 1};
    EXPECT_THAT(StopsBetween(0, 0.65, faults), Are({}));

    // These faults become known after the playback has passed them. Playing on by one small step
    // must still report 0.2 and 0.4, in the order of the path and not of the lists, while 0.9 lies
    // ahead and has to wait.
    events.rapidMoves = {MoveTo(20), MoveTo(90)};
    events.stoppedSpindleMoves = {MoveTo(40)};
    EXPECT_THAT(StopsBetween(0.65, 0.66, faults), Are({0.2, 0.4}));

    // A contact at 0.15 takes the playback back behind stops it has already made. It then plays on
    // from there and meets 0.2 and 0.4 a second time.
    events.shaftContacts = {{0.1, 0.2, 0.15}};
    EXPECT_THAT(StopsBetween(0.66, 0.67, faults), Are({0.15, 0.2, 0.4})) << "it plays on from the contact";

    // A new start forgets what lies before it: from 0.5 only 0.9 is left. Unlike the events of the
    // program, faults do not stop a playback that runs backwards.
    stops.StartAt(0.5);
    EXPECT_THAT(StopsBetween(0.5, 1, faults), Are({0.9}));
    EXPECT_THAT(StopsBetween(1, 0, faults), Are({}));
}

class Playing : public testing::Test
{
protected:
    Playing()
    {
        scene.Set(HostTools{FlatMill(3, 10).WithHolder(10, 30)});
        OSV_Command(scene.view, Command::HideInterface); // or the panel would start playing when the speed is raised
        // A step of 1.0 from standstill is cut off at full speed forwards.
        OSV_UpdateSpeed(scene.view, 1.0);
    }

    double Time() const
    {
        return Inside(scene, [](Render& view) { return view.Ui().GetPlaybackTime(); });
    }

    double TimeOfMove(int move) const
    {
        return Inside(scene, [=](Render& view) { return view.GetToolpath()->NormalizedTimeAt(move); });
    }

    /// Where the playback comes to rest.
    double Play(const StopConditions& conditions = {})
    {
        OSV_SetStopConditions(scene.view, conditions);
        OSV_Command(scene.view, Command::Play);
        while (OSV_Question(scene.view, Question::Playing))
            AwaitFrames(scene);
        return Time();
    }

    StockScene scene{Placement::Offscreen, 64, 64};
};

TEST_F(Playing, StopsAtAToolChangeThenRunsToTheEndOrLoops)
{
    scene.Set(TenMoves());
    scene.Seek(0.25);
    EXPECT_NEAR(Play({.toolChange = 1}), 0.3, 1e-9);
    // The tool change at 0.3 is already behind, so nothing stops the playback before the end.
    scene.Seek(0.95);
    EXPECT_EQ(Play({.toolChange = 1}), 1.0);

    OSV_Command(scene.view, Command::ToggleLoop);
    // The playback still stands at 1.0. Reaching 0.3 from there is possible only by starting over.
    EXPECT_NEAR(Play({.toolChange = 1}), 0.3, 1e-9);
}

TEST_F(Playing, StopsWhereAnAxisIsBeyondItsLimit)
{
    MakeTrunnion().LoadInto(scene.view);
    ToolpathBuilder path;
    path.Tool("T1", {0, 0, 0}).Axis({2.2, 0, 0}).Feed({10, 0, 0}).Axis({0, 0, 0}).Feed({20, 0, 0}).Feed({100, 0, 0});
    scene.Set(path);
    // The limit event is found in the background. Waiting for it here keeps the test to the stop
    // itself, and not to how soon the event is known.
    ASSERT_TRUE(Eventually([&] { return scene.view->Collisions().Checker().FindNextLimitEvent(0.0).has_value(); }));
    EXPECT_NEAR(Play({.travelLimits = 1}), TimeOfMove(1), 1e-6);
}

TEST_F(Playing, DoesNotEndBeforeALastRapidIntoTheStockIsFound)
{
    ToolpathBuilder path;
    // The rapid goes 2 mm below the top of the stock, and only 0.1 mm of feed follows it. The
    // playback is thus almost at its end before the fault can be found, and must hold the end back
    // until the cut has caught up.
    path.Tool("T1", {-200, 0, 5}).Feed({0, 0, 5}).Rapid({0, 0, -2}).Feed({0, 0, -2.1});
    scene.Set(path);
    scene.Set(BoxStock({-10, -10, -10}, {10, 10, 0}));
    scene.CutTo(0.9);
    EXPECT_NEAR(Play({.rapidToStock = 1, .toolAndModels = 1}), TimeOfMove(2), 1e-9);
    // The second run starts at the fault and must not stop there again, but go on to the end.
    EXPECT_EQ(Play({.rapidToStock = 1, .toolAndModels = 1}), 1.0);
}

TEST_F(Playing, StopsWhereTheHolderMeetsTheStock)
{
    ToolpathBuilder path;
    path.Tool("T1", {0, 0, 100}).Feed({0, 0, -9}).Feed({0, 0, -12}).Feed({0, 0, -9}).Feed({0, 0, -8});
    scene.Set(path);
    scene.Set(BoxStock({-15, -15, -20}, {15, 15, 0}));
    scene.CutTo(0.85);
    // The holder stays clear at a depth of 9 and meets the stock on the way to 12. The exact time
    // depends on the cut, so only the bounds are checked: after the descent to 9 and before the
    // return to it.
    const double time = Play({.holderToStock = 1});
    EXPECT_GT(time, TimeOfMove(1));
    EXPECT_LT(time, TimeOfMove(3));
}

TEST_F(Playing, TheHostMayChangeEverySwitchDuringPlaybackAndACollisionRun)
{
    ToolpathBuilder path;
    scene.Set(path.Tool("T1", {-20, 0, 5}).Feed({0, 0, 5}).Rapid({0, 0, -2}).Feed({20, 0, -2}));
    scene.Set(BoxStock({-10, -10, -10}, {10, 10, 0}));
    for (const Command command : {Command::ShowInterface, Command::ToggleLoop, Command::Play})
        OSV_Command(scene.view, command);
    ASSERT_EQ(OSV_RunCollisionDetection(scene.view), 0);

    // These three would take away what the run checks, or move it.
    constexpr Command kSpared[] = {Command::RemoveStock, Command::LocalStockOfView, Command::BeginPlacingWorkpiece};
    // The ids are tried one after another without waiting for frames, so that they arrive while
    // the run is at work. A command added behind ToggleCollisionPanel is not covered until this
    // bound is moved.
    for (uint32_t id = 0; id <= static_cast<uint32_t>(Command::ToggleCollisionPanel); ++id)
    {
        if (std::ranges::count(kSpared, Command{id}) == 0)
            OSV_Command(scene.view, Command{id});
        // Units alternate and decimals go from 0 to 4, so both keep changing throughout the run.
        OSV_SetUnits(scene.view, id % 2);
        OSV_SetDecimals(scene.view, id % 5);
    }
    ASSERT_TRUE(scene.events.WaitFor(ListenerCode::CollisionFinished));
    // The one rapid into the stock must be reported once, whatever was switched meanwhile. The
    // size is asserted first because the next line reads the first entry.
    ASSERT_EQ(OSV_GetCollisionReport(scene.view).size(), 1u);
    EXPECT_EQ(OSV_GetCollisionReport(scene.view)[0].type, CollisionType::Rapid);
}

} // namespace
} // namespace Testing
