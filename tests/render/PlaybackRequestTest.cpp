/*
 * Seeks, jumps and speed steps are sent to a view as a host would send them, and each is checked
 * by where the playback then stands. The fixture builds one small program with two tools and two
 * operations; a test hands it to a scene, makes its requests and lets frames pass before it reads
 * the time, because requests are taken by a frame and not by the call. Two tests at the end need
 * no scene: they load the same program into a ToolpathData and check which moves a display mode
 * covers and how the progress bar is divided.
 */
#include "Ostrel/kinematics/RotaryTransform.h"
#include "Ostrel/render/PlaybackRange.h"
#include "Ostrel/render/ProgressSections.h"
#include "Ostrel/ui/UIManager.h"
#include "Quarrix/Source/math/Fnv1a.h"
#include "tests/render/InsideView.h"

#include <gmock/gmock.h>

#include <cmath>

namespace Testing
{
namespace
{

using testing::ElementsAre;

/// Move i ends at time i, and every move but the two tool changes is 10 mm long.
class PlaybackRequests : public testing::Test
{
protected:
    static constexpr double kTotalTime = 10.0;
    // With the end time equal to the move's index, an expected time in the tests below can be read
    // as a move: 4.5 is half way through move 5.
    static constexpr double kTimes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    static constexpr uint32_t kLines[] = {10, 20, 30, 30, 40, 50, 60, 70, 80, 80, 90};
    // The ids 3 and 4 are left out on purpose of the lookup: entity 4 has to fall back to the last
    // move of entity 2.
    static constexpr uint32_t kEntities[] = {1, 1, 2, 2, 2, 5, 5, 6, 7, 7, 7};

    PlaybackRequests()
    {
        m_path.Tool("T1", {0, 0, 20}).Rapid({0, 0, 10}).Feed({0, 0, 0}).Feed({10, 0, 0}).Feed({20, 0, 0}); // 0 to 4
        m_path.Rapid({20, 0, 10}).EndOperation(1);                                                         // 5
        m_path.Tool("T2", {50, 0, 20}).Rapid({50, 0, 10}).Feed({50, 0, 0}).Feed({60, 0, 0});               // 6 to 9
        m_path.Rapid({60, 0, 10}).EndOperation(2);                                                         // 10
        // The times, lines and entities are set after Host(), one value for each of the eleven
        // moves. A move added above needs a value in all three arrays.
        toolpath = m_path.Host();
        toolpath.times = kTimes;
        toolpath.lineNumbers = kLines;
        toolpath.entityIds = kEntities;
    }

    // The view holds the playback time as a fraction of the whole, so 0.3 becomes 3.0 here. The
    // wait comes first, since a time read straight after a request could still be the old one.
    static double TimeOf(const Scene& scene)
    {
        AwaitFrames(scene);
        return kTotalTime * Inside(scene, [](Render& view) { return view.Ui().GetPlaybackTime(); });
    }

    HostToolpath toolpath;

private:
    ToolpathBuilder m_path;
};

TEST_F(PlaybackRequests, AreTakenOrRefusedWithoutHanging)
{
    Scene scene;
    // Without a toolpath the seek is answered with 0, yet the position is kept: once the toolpath
    // is set, the playback stands at 0.3 of it, which is 3.0.
    EXPECT_EQ(scene.Seek(0.3), 0);
    OSV_SetToolpath(scene.view, &toolpath);
    EXPECT_DOUBLE_EQ(TimeOf(scene), 3.0);

    // Tool changes add nothing to the distance, which leaves nine moves of 10 mm, 90 mm in all.
    // Half of that is 45 mm, in the middle of move 5, so 4.5. At 65 mm, moves 1 to 5 use up 50,
    // move 7 another 10, and the last 5 reach the middle of move 8, so 7.5.
    for (const auto& [value, mode, time] : {std::tuple(0.25, ProgressMode::TimeFraction, 2.5),
                                            {7.5, ProgressMode::Time, 7.5},
                                            {0.5, ProgressMode::DistanceFraction, 4.5},
                                            {65.0, ProgressMode::Distance, 7.5}})
    {
        EXPECT_EQ(OSV_SetProgress(scene.view, value, mode), 1);
        // The same position a second time is no change and is answered with 0. The call must still
        // return, although there is nothing left to wait for.
        EXPECT_EQ(OSV_SetProgress(scene.view, value, mode), 0);
        EXPECT_NEAR(TimeOf(scene), time, 1e-9) << value;
    }

    // A negative, undefined or infinite position and an unknown mode are refused, and the playback
    // stays at the 7.5 of the last case above.
    for (const double refused : {-0.1, std::nan(""), HUGE_VAL})
        EXPECT_EQ(scene.Seek(refused), 0);
    EXPECT_EQ(OSV_SetProgress(scene.view, 0.1, ProgressMode{4}), 0);
    EXPECT_NEAR(TimeOf(scene), 7.5, 1e-9);

    // A toolpath without moves has no move to look up and no length to divide by. Each request
    // must come back all the same, and the time must be a plain 0.
    const HostToolpath empty;
    OSV_SetToolpath(scene.view, &empty);
    OSV_GotoEntity(scene.view, 1);
    OSV_GotoLine(scene.view, 1);
    OSV_GotoCommand(scene.view, GotoTarget::PreviousCuttingPass);
    OSV_SetProgress(scene.view, 5.0, ProgressMode::Distance);
    EXPECT_EQ(TimeOf(scene), 0.0);
}

TEST_F(PlaybackRequests, ReachLinesEntitiesAndTargets)
{
    Scene scene;
    OSV_SetToolpath(scene.view, &toolpath);
    // Every case seeks to its own start first, so that no result depends on where the case before
    // it ended.
    const auto timeAfter = [&](double from, auto request, auto argument)
    {
        scene.Seek(from / kTotalTime);
        request(scene.view, argument);
        return TimeOf(scene);
    };

    for (const auto& [line, time] : {std::pair(30u, 3.0), {35u, 3.0}, {80u, 9.0}, {5u, 0.0}, {999u, 10.0}, {50u, 4.5}})
        EXPECT_NEAR(timeAfter(4.5, OSV_GotoLine, line), time, 1e-9) << "line " << line;
    // Entities follow the same rule: entity 2 covers moves 2 to 4 and gives 4.0, and the missing
    // entity 4 gives 4.0 as well.
    for (const auto& [entity, time] : {std::pair(1u, 1.0), {2u, 4.0}, {4u, 4.0}, {5u, 6.0}, {7u, 10.0}})
        EXPECT_NEAR(timeAfter(4.5, OSV_GotoEntity, entity), time, 1e-9) << "entity " << entity;

    using enum GotoTarget;
    // Each row is the start time, the target and the expected time. Where nothing lies further on,
    // the time stays: at 8 there is no later tool, and at 0 no earlier move. From 8 the previous
    // tool is the change at 6, where the current tool began; only from 6 itself does it lead to 0.
    // Going back one move from 6 gives 4, not 5. A target without a name changes nothing.
    const std::tuple<double, GotoTarget, double> cases[] = {{3, Start, 0},
                                                            {3, End, 10},
                                                            {3, NextMove, 4},
                                                            {2, NextZLevel, 5},
                                                            {3, NextCuttingPass, 8},
                                                            {3, NextTool, 6},
                                                            {8, NextTool, 8},
                                                            {3, NextOperation, 6},
                                                            {4, PreviousMove, 3},
                                                            {6, PreviousMove, 4},
                                                            {0, PreviousMove, 0},
                                                            {4, PreviousZLevel, 1},
                                                            {9, PreviousCuttingPass, 4},
                                                            {10, PreviousCuttingPass, 9},
                                                            {8, PreviousTool, 6},
                                                            {6, PreviousTool, 0},
                                                            {8, PreviousOperation, 6},
                                                            {3, GotoTarget{12}, 3}};
    for (const auto& [from, target, time] : cases)
        EXPECT_NEAR(timeAfter(from, OSV_GotoCommand, target), time, 1e-9) << from << " by " << static_cast<int>(target);

    // Requests add up, also within one frame.
    scene.Seek(0.1);
    // No frame is awaited between the calls. Each has to count from the result of the one before,
    // 1 to 2 to 3 to 4; if all three counted from the displayed time, the result would be 2.
    for (int i = 0; i < 3; ++i)
        OSV_GotoCommand(scene.view, NextMove);
    EXPECT_NEAR(TimeOf(scene), 4.0, 1e-9);
}

// A goto is reckoned from where the moves before it lead, and a position replaces what they led to: in the order in
// which the host made them, however many wait for one frame.
TEST_F(PlaybackRequests, AreTakenInTheOrderOfTheHostsCalls)
{
    Scene scene;
    OSV_SetToolpath(scene.view, &toolpath);
    const auto timeAfter = [&](auto requests)
    {
        Inside(scene, requests);
        return TimeOf(scene);
    };
    const auto seek = [](Render& view, double position)
    { view.SetProgressRequest(position, ProgressMode::TimeFraction, false); };

    // The goto alone would lead to 9.0. The later position wins, so nothing of the goto may be
    // left over to be applied after it.
    EXPECT_NEAR(timeAfter(
                    [&](Render& view)
                    {
                        OSV_GotoLine(scene.view, 80);
                        seek(view, 0.25);
                    }),
                2.5, 1e-9);
    // The seek gives 4.5, the next tool 6 and the next move 7. With the two gotos swapped the
    // result would be 6, and with the seek taken last 4.5, so 7 is reached in this order only.
    EXPECT_NEAR(timeAfter(
                    [&](Render& view)
                    {
                        seek(view, 0.45);
                        OSV_GotoCommand(scene.view, GotoTarget::NextTool);
                        OSV_GotoCommand(scene.view, GotoTarget::NextMove);
                    }),
                7.0, 1e-9);

    // The caller that waits is woken by the take of what its position led to.
    OSV_GotoLine(scene.view, 80);
    EXPECT_EQ(OSV_SetProgress(scene.view, 0.25, ProgressMode::TimeFraction), 1);
    EXPECT_NEAR(TimeOf(scene), 2.5, 1e-9);
}

// The host's request and the user's drag of the slider meet in one frame: the request is taken, and the drag a frame
// later, as the user's last word.
TEST_F(PlaybackRequests, ASliderDragFollowsTheHostsRequestOfTheSameFrame)
{
    Scene scene;
    OSV_SetToolpath(scene.view, &toolpath);
    EXPECT_EQ(scene.Seek(0.1), 1);
    Inside(scene,
           [](Render& view)
           {
               view.Host().LeaveRequest(Ostrel::PlaybackRequests::Request{0.3, ProgressMode::TimeFraction});
               view.Ui().SetPlaybackTime(0.7);
           });
    // Two frames are needed, one for the request and one for the drag. After a single frame the
    // time could still be the host's 3.0.
    AwaitFrames(scene, 2);
    EXPECT_DOUBLE_EQ(TimeOf(scene), 7.0);
}

TEST_F(PlaybackRequests, SpeedGrowsAwayFromStandstill)
{
    const Scene scene;
    // Standstill is at 0.5, and a positive step leads away from it on either side: 0.45 falls to
    // 0.35. The speed ends at 1.0, a negative step does not cross standstill, and 0.6 less 0.08
    // settles on 0.5 instead of 0.52. An undefined step leaves the speed alone.
    for (const auto& [from, step, to] : {std::tuple(0.95, 0.1, 1.0),
                                         {0.45, 0.1, 0.35},
                                         {0.52, -0.05, 0.5},
                                         {0.6, -0.08, 0.5},
                                         {0.7, std::nan(""), 0.7}})
    {
        Inside(scene, [speed = from](Render& view) { view.Ui().Edit()->playback.speed = speed; });
        OSV_UpdateSpeed(scene.view, step);
        EXPECT_NEAR(Inside(scene, [](Render& view) { return view.Ui().GetState().playback.speed; }), to, 1e-9);
    }
}

TEST_F(PlaybackRequests, EachModeShowsItsMoves)
{
    ToolpathData data;
    data.SetToolpath(toolpath);

    using enum ToolpathMode;
    // A range names its first and last move, and the first is the one at whose end the shown part
    // begins. The level of move 3 is cut by moves 2 to 4; its range starts at move 1, from which
    // the tool descends, and ends with move 5, which leaves it. An unknown mode shows the whole
    // path, like All.
    const std::tuple<ToolpathMode, int, PlaybackRange> cases[] = {{All, 3, {0, 10}},
                                                                  {ToolpathMode{11}, 3, {0, 10}},
                                                                  {FromStart, 3, {0, 3}},
                                                                  {RemainingDimmed, 3, {0, 3, true}},
                                                                  {ToEnd, 3, {3, 10}},
                                                                  {WholeZLevel, 3, {1, 5}},
                                                                  {CurrentZLevel, 9, {7, 9}},
                                                                  {Tail, 9, {0, 9}},
                                                                  {FromLastRapid, 9, {7, 9}},
                                                                  {FromLastToolChange, 9, {6, 9}},
                                                                  {CurrentOperation, 9, {6, 9}},
                                                                  {WholeZLevel, 0, {0, 1}}};
    for (const auto& [mode, move, range] : cases)
        EXPECT_EQ(GetPlaybackRange(data, mode, move, {}), range) << static_cast<int>(mode);
}

TEST_F(PlaybackRequests, SectionsTakeTheColoursOfTheCut)
{
    ToolpathData data;
    data.SetToolpath(toolpath);

    // A section ends where the next tool change does, at 6.0, and the last one at the end. T2 has
    // the index 0 in the table and gets the colour 2; T1 is not in the table and gets 0.
    // Operations count up from 2 as well.
    const ProgressSections byTool = SectionsByTool(data, {{Qrx::Fnv1a("T2"), 0}});
    EXPECT_THAT(byTool.endTimes, ElementsAre(6.0, 10.0));
    EXPECT_THAT(byTool.colors, ElementsAre(0, 2));
    EXPECT_THAT(SectionsByOperation(data, true).colors, ElementsAre(2, 3));
    EXPECT_THAT(SectionsByOperation(data, false).colors, ElementsAre());
}

} // namespace
} // namespace Testing
