/*
 * Runs collision detection on toolpaths through a small block and compares the report with
 * findings worked out from the geometry. A test sets tools, stock, machine and path on the view,
 * and Check then starts a run, waits for its end events and turns the report into short strings.
 * The view keeps this state between calls, so a Check without a path runs the last one set.
 * Further tests interrupt runs, or let playback start its own, and follow the events that the host
 * receives.
 */
#include "tests/support/FixtureMachines.h"
#include "tests/support/StockScene.h"

#include <gmock/gmock.h>

#include <numbers>

namespace Testing
{
namespace
{

using testing::ElementsAre;
using testing::IsEmpty;
using Findings = std::vector<std::string>;

// X alone has limits, so overtravel in these tests can come from no other axis.
constexpr const char16_t* kShortTravel = uR"({"Head":
    {"AxisLetter": "X", "AxisType": "Linear", "Direction": [1, 0, 0], "Limits": {"Min": -100, "Max": 100}, "Axis":
    {"AxisLetter": "Y", "AxisType": "Linear", "Direction": [0, 1, 0], "Axis":
    {"AxisLetter": "Z", "AxisType": "Linear", "Direction": [0, 0, 1]}}}})";

/// 100 x 60 x 20, with the middle of its top at the origin.
HostStockDefinition Block()
{
    return BoxStock({-50, -30, -20}, {50, 30, 0});
}

/// Radius 5, with a holder of radius 15 from 10 above the tip.
HostTool StubMill()
{
    return FlatMill(5, 10).WithHolder(15, 50);
}

/// Move 0 brings the tool to the left of the block.
ToolpathBuilder From(double y, double z)
{
    return ToolpathBuilder().Tool("T1", {-80, y, z});
}

class CollisionTest : public testing::Test, protected Scene
{
protected:
    CollisionTest()
    {
        // With reportAll set, every contact is listed and not just the first of its kind, which
        // the expected lists rely on.
        OSV_SetCollisionDetectionSettings(view, {.reportAll = 1});
        Set({StubMill()});
        OSV_CreateStock(view, Block());
    }

    /// Each item as "type first-last", by line, which here is the move.
    Findings Report() const
    {
        // Indexed by the numeric value of the item's type, so the order must match that
        // enumeration.
        constexpr const char* kNames[] = {"pair",  "holder",   "rapid",   "stopped",     "limit",
                                          "shaft", "shoulder", "spindle", "marked rapid"};
        Findings findings;
        for (const CollisionReportItem& item : OSV_GetCollisionReport(view))
            findings.push_back(kNames[static_cast<int>(item.type)] + (" " + std::to_string(item.startLine)) + "-" +
                               std::to_string(item.endLine));
        return findings;
    }

    // Runs to a regular end and returns the report. The aborts are counted before and compared
    // after, because earlier runs in the same test may have been cut short.
    Findings Check()
    {
        const size_t aborts = events.Values(ListenerCode::CollisionAborted).size();
        EXPECT_EQ(OSV_RunCollisionDetection(view), 0);
        EXPECT_EQ(events.WaitFor(ListenerCode::CollisionFinished), 100);
        EXPECT_EQ(events.Values(ListenerCode::CollisionAborted).size(), aborts);
        return Report();
    }

    Findings Check(const ToolpathBuilder& path)
    {
        Set(path);
        return Check();
    }
};

TEST_F(CollisionTest, EachFaultIsReportedOnItsMoveBeforeAndAfterPlayback)
{
    ToolpathBuilder path = From(-43, -18);
    path.Feed({80, -43, -18});                                 // 1: the holder is 2 into the wall...
    // At y = -30 the cutter clears the wall up to y = -25, which takes away the strip the holder
    // touched in move 1. The finished stock shows no trace of that contact, so it can be found
    // only on the stock as it was at that move.
    path.Feed({80, -30, -9}).Feed({-80, -30, -9});             // 3: ...which is then milled away
    path.Rapid({-80, -10, -3}).Rapid({80, -10, -3});           // 5
    path.Rapid({80, 5, -3}).Spindle(0).Feed({-80, 5, -3});     // 7
    path.Spindle(3000).Rapid({-80, 20, -3});                   // 8
    path.Flags(MoveFlag::Marked).Rapid({80, 20, -3}).Flags(0); // 9
    path.Rapid({80, -10, -3}).Rapid({-80, -10, -3});           // 11: back through the slot that is there now
    // The list is not in the order of the moves: the marked rapid of move 9 stands before the
    // stopped spindle of move 7.
    const Findings expected = {"holder 1-1", "rapid 5-5", "marked rapid 9-9", "stopped 7-7"};

    Set(path);
    OSV_Command(view, Command::RunSimulation);
    // Playback has now cut the whole path. A check that started from this stock would find the
    // slots open and miss the contacts, so it has to start from the uncut block, the second time
    // too.
    Seek(1.0);
    ASSERT_TRUE(events.WaitFor(ListenerCode::StockFinished));
    EXPECT_EQ(Check(), expected);
    EXPECT_EQ(Check(), expected);

    Seek(0.0);
    EXPECT_EQ(Check(path), expected);

    // The holder's rim meets the wall's corner when its centre is sqrt(15^2 - 13^2) short of it; the feed is 1000.
    const CollisionReportItem holder = OSV_GetCollisionReport(view)[0];
    // With a feed of 1000, times multiplied by 1000 are distances. The tool starts 30 before the
    // block, and sqrt(56) is about 7.5, so contact runs from 22.5 to 137.5 along the move.
    EXPECT_NEAR(holder.startTime * 1000.0, 30.0 - std::sqrt(56.0), 2.5);
    EXPECT_NEAR(holder.endTime * 1000.0, 130.0 + std::sqrt(56.0), 2.5);
}

TEST_F(CollisionTest, NearMissesAreCleanAndContactsAreNamedForTheirPart)
{
    const HostTool shanked = FlatMill(5, 10).WithShank(5, 40).WithHolder(15, 60);
    // The cone's radius is the height above the tip less 5. With the tip at -18 it is 13 at the
    // top of the block: 2 clear of the wall from y = -45, and 2 into it from y = -41.
    const HostTool cone =
        FlatMill(5, 10).WithRevolved(ToolPart::Holder, {Line(0, 10), Line(5, 10), Line(35, 40), Line(0, 40)});
    // The first pass cuts to -8, and the second brings the end of the 10 long flutes to -6. What
    // follows the flutes then runs inside the slot: radius 5 fits, radius 7 does not.
    const ToolpathBuilder deepSlot = From(0, -8).Feed({80, 0, -8}).Feed({80, 0, -16}).Feed({-80, 0, -16});
    // A full circle of radius 18.5 that starts and ends at y = -80. Its far point is y = -43,
    // where the holder is 2 into the wall, so looking at the ends alone would miss it.
    const ToolpathBuilder circle =
        ToolpathBuilder().Tool("T1", {0, -80, -18}).Arc({0, -80, -18}, {0, -61.5, -18}, false);

    // Most cases come in pairs on either side of contact. Exact fits, such as a rapid along the
    // top or back into a drilled hole, must stay out of the report.
    const struct
    {
        const char* name;
        HostTool tool;
        ToolpathBuilder path;
        Findings expected;
    } cases[] = {
        {"a holder 2 clear of the wall", StubMill(), From(-47, -18).Feed({80, -47, -18}), {}},
        {"a holder 1 above the top", StubMill(), From(0, -9).Feed({80, 0, -9}), {}},
        {"a holder 0.5 into the top", StubMill(), From(0, -10.5).Feed({80, 0, -10.5}), {"holder 1-1"}},
        {"a shank of the cutter's radius in its slot", shanked, deepSlot, {}},
        {"a wider shank", FlatMill(5, 10).WithShank(7, 40), deepSlot, {"shaft 3-3"}},
        {"a wider shoulder", FlatMill(5, 10).WithCylinder(ToolPart::Shoulder, 7, 40), deepSlot, {"shoulder 3-3"}},
        {"a shank that rubs where the flutes end", shanked, From(0, -16).Feed({80, 0, -16}), {"shaft 1-1"}},
        {"a cone whose rim overhangs the wall", cone, From(-45, -18).Feed({80, -45, -18}), {}},
        {"a cone that touches it", cone, From(-41, -18).Feed({80, -41, -18}), {"holder 1-1"}},
        {"a holder that touches half-way round a circle", StubMill(), circle, {"holder 1-1"}},
        {"a plunge", StubMill(), From(0, 5).Rapid({0, 0, 5}).Feed({0, 0, -12}), {"holder 2-2"}},
        {"a drilled hole, left and entered again at rapid",
         StubMill(),
         From(0, 5).Rapid({0, 0, 5}).Feed({0, 0, -8}).Rapid({0, 0, 5}).Rapid({0, 0, -8}).Rapid({0, 0, 5}),
         {}},
        {"a rapid 0.3 into the top", StubMill(), From(0, -0.3).Rapid({80, 0, -0.3}), {"rapid 1-1"}},
        {"a rapid along the top", StubMill(), From(0, 0).Rapid({80, 0, 0}), {}},
        {"a rapid into stock that the next feed would clear",
         StubMill(),
         From(0, -5).Rapid({-53, 0, -5}).Feed({-80, 0, -5}).Feed({80, 0, -5}),
         {"rapid 1-1"}},
    };
    for (const auto& test : cases)
    {
        Set({test.tool});
        EXPECT_EQ(Check(test.path), test.expected) << test.name;
    }
}

TEST_F(CollisionTest, ARunGivesBothVolumesAndHoldersCutNothing)
{
    // A 10 x 5 slot, and then the holder dragged through the wall.
    EXPECT_THAT(Check(From(0, -5).Feed({80, 0, -5}).Feed({80, -43, -18}).Feed({-80, -43, -18})),
                ElementsAre("holder 3-3"));

    // The block holds 100 * 60 * 20 = 120000 and the slot takes 100 * 10 * 5 = 5000.
    const StockVolumeResult initial = OSV_GetInitialStockVolume(view), final = OSV_GetFinalStockVolume(view);
    ASSERT_TRUE(initial.valid && final.valid);
    EXPECT_NEAR(initial.volume, 120000.0, 0.003 * 120000.0);
    // In the last move the cutter passes 8 clear of the wall. If the holder cut as well, it would
    // take a strip 2 wide, 8 high and 100 long; those 1600 are far beyond the tolerance of 345.
    EXPECT_NEAR(final.volume, 115000.0, 0.003 * 115000.0);
    EXPECT_EQ(events.Values(ListenerCode::CollisionProgress).back(), 100);
}

TEST_F(CollisionTest, ARapidIsReportedEvenWhenRapidsDoNotCut)
{
    // These settings govern what is removed from the stock; neither may silence the report.
    OSV_SetStockRemovalSettings(view, {.applyRapidMoves = false, .stoppedSpindleMode = StoppedSpindleMode::Ignore});
    EXPECT_THAT(Check(From(0, -5).Rapid({80, 0, -5}).Feed({80, 20, -5}).Spindle(0).Feed({-80, 20, -5})),
                ElementsAre("rapid 1-1", "stopped 3-3"));
}

TEST_F(CollisionTest, OvertravelIsReportedWithItsLimitAndExtreme)
{
    OSV_CreateMachine(view, kShortTravel, DefinitionLayout::Definition, MachineUnit::Metric);
    // The first path passes 100 in move 2 and comes back in move 3, which is not listed again. In
    // the second both ends of the arc are at 70, but its radius of 20 around x = 90 carries it to
    // 110, so the extreme has to be taken along the arc.
    const std::pair<ToolpathBuilder, double> cases[] = {
        {From(0, 50).Feed({95, 0, 50}).Feed({105, 0, 50}).Feed({95, 0, 50}), 105.0},
        {From(0, 50).Feed({70, 0, 50}).Arc({70, 0, 50}, {90, 0, 50}, true), 110.0}};
    for (const auto& [path, extreme] : cases)
    {
        ASSERT_THAT(Check(path), ElementsAre("limit 2-2"));
        const CollisionReportItem item = OSV_GetCollisionReport(view)[0];
        EXPECT_EQ(std::u16string(item.text1), u"X");
        EXPECT_EQ(GetOvertravel(item).limit, 100.0);
        EXPECT_NEAR(GetOvertravel(item).extreme, extreme, 1e-9);
    }

    OSV_CreateDefaultMachine(view, MachineUnit::Metric);
    // The same path as before, on a machine without these limits.
    EXPECT_THAT(Check(), IsEmpty());
}

TEST_F(CollisionTest, TheSpindleOfAMachineLoadedLastIsCheckedAndTheOriginMovesTheStock)
{
    // The tool is 12 long, so at this depth the spindle nose, 36 in radius, reaches into the wall.
    Set({FlatMill(5, 12)});

    // Without a machine there is no spindle to hit anything, and the bare cutter stays 25 away
    // from the wall.
    EXPECT_THAT(Check(From(-60, 1).Feed({-100, -60, -18}).Feed({100, -60, -18})), IsEmpty());

    // Loaded after stock, tools and path, and still part of the next check. The nose ends up at z
    // = -6 and reaches y = -24, which is 6 into the wall.
    MakeMill().LoadInto(view);
    EXPECT_THAT(Check(), testing::Contains("spindle 2-2"));

    // Ten is more than those 6, so the spindle no longer touches; findings about limits may
    // remain.
    const MachineOrigin away{0, 10, 0};
    OSV_SetMachineOrigin(view, &away);
    EXPECT_THAT(Check(), testing::Each(testing::StartsWith("limit")));
}

TEST_F(CollisionTest, AMachineThatCannotBeReadLeavesTheStockWhereTheToolpathCutsIt)
{
    // Each leaves the empty machine, which must not carry the stock away from the cuts.
    const std::function<void()> loads[] = {
        [&] { OSV_CreateDefaultMachine(view, MachineUnit::Metric); },
        [&] { OSV_CreateMachine(view, uR"({"Models": [)", DefinitionLayout::Definition, MachineUnit::Metric); },
        [&] { OSV_LoadMachine(view, u"nowhere/", DefinitionLayout::Definition, MachineUnit::Metric); }};
    const ToolpathBuilder crash = From(0, -5).Rapid({80, 0, -5});
    for (const auto& load : loads)
    {
        // A working machine comes first each time, so the failed load has something to replace and
        // nothing is left over from the round before.
        MakeMill().LoadInto(view);
        load();
        EXPECT_THAT(Check(crash), ElementsAre("rapid 1-1"));
    }
    EXPECT_EQ(TakeErrorMessages().size(), 2u) << "a missing default machine is no error";
}

TEST_F(CollisionTest, ATiltedHolderIsCheckedWhereTheRotaryAxesPutIt)
{
    MakeTrunnion().LoadInto(view);
    const auto tilted = [](double degrees) {
        return ToolpathBuilder().Axis({glm::radians(degrees), 0, 0}).Tool("T1", {-80, 0, -1}).Feed({80, 0, -1});
    };

    // The holder's rim is 10 cos(a) - 15 sin(a) above the tip: level with the top at 30.5 degrees.
    EXPECT_THAT(Check(tilted(28)), IsEmpty());
    // The top of the block is 1 above the tip. The rim is about 1.8 above the tip at 28 degrees
    // and 0.2 at 33, so the first clears the block and the second does not.
    EXPECT_THAT(Check(tilted(33)), ElementsAre("holder 1-1"));

    // The tip stays in place while the axis turns to 45 degrees and back. The contact comes from
    // the rotation alone, so moves without any travel must be checked as well.
    ToolpathBuilder nod = From(0, -1).Feed({0, 0, -1});
    nod.Axis({glm::radians(45.0), 0, 0}).Feed({0, 0, -1}).Axis({0, 0, 0}).Feed({0, 0, -1}).Feed({0, 0, 20});
    EXPECT_THAT(Check(nod), ElementsAre(testing::StartsWith("holder"))) << "it tilts on the spot, and back";
}

TEST_F(CollisionTest, PlaybacksLookAheadKeepsTheReportAndTellsTheHostNothing)
{
    // This stop condition makes playback run a detection of its own ahead of the tool.
    OSV_SetStopConditions(view, {.toolAndModels = 1});
    EXPECT_THAT(Check(From(0, -5).Rapid({80, 0, -5})), ElementsAre("rapid 1-1"));
    const size_t progress = events.Values(ListenerCode::CollisionProgress).size();

    // Without a stock the look-ahead cannot end by itself; the host that started no run hears nothing of its end.
    OSV_Command(view, Command::RemoveStock);
    OSV_Command(view, Command::Play);
    // Abort returns 0 when it meets a run and -1 when there is none. The first wait catches the
    // look-ahead under way, the second sees that it has ended.
    ASSERT_TRUE(Eventually([&] { return OSV_AbortCollisionDetection(view) == 0; }));
    ASSERT_TRUE(Eventually([&] { return OSV_AbortCollisionDetection(view) == -1; })) << "the look-ahead never ended";
    EXPECT_THAT(Report(), ElementsAre("rapid 1-1"));
    // The one finish belongs to the explicit check above; the look-ahead adds neither an end, an
    // abort nor progress.
    EXPECT_EQ(events.Values(ListenerCode::CollisionFinished).size(), 1u);
    EXPECT_EQ(events.Values(ListenerCode::CollisionAborted).size(), 0u);
    EXPECT_EQ(events.Values(ListenerCode::CollisionProgress).size(), progress);
}

TEST_F(CollisionTest, ATurningToolsRapidsAreCheckedToo)
{
    OSV_CreateStock(view, BarStock(20, -60, 0));
    Set({RectangularInsert(5, 5)});
    const auto from = [](double x) { return ToolpathBuilder().Flags(MoveFlag::Turning).Tool("T1", {x, 0, 20}); };

    // At x = 18 the insert goes 2 into the bar of radius 20. The way back at x = 30 is in the air,
    // while the same plunge at rapid in the next check is a contact.
    EXPECT_THAT(Check(from(18).Feed({18, 0, -30}).Rapid({30, 0, -30}).Rapid({30, 0, 20})), IsEmpty());
    EXPECT_THAT(Check(from(18).Rapid({18, 0, -30})), ElementsAre("rapid 1-1"));
    EXPECT_THAT(Check(from(18).Feed({18, 0, -30}).Rapid({18, 0, 20})), IsEmpty()) << "back along the turned face";
}

TEST_F(CollisionTest, ARunThatIsCutShortSaysSo)
{
    const ToolpathBuilder crash = From(0, -5).Rapid({80, 0, -5});
    EXPECT_EQ(OSV_AbortCollisionDetection(view), -1);
    // No toolpath has been set yet in this test.
    EXPECT_THAT(Check(), IsEmpty()) << "without a toolpath it ends at once";
    EXPECT_THAT(Check(crash), ElementsAre("rapid 1-1"));

    // Without a stock a run cannot end by itself, so each of these meets it under way.
    OSV_Command(view, Command::RemoveStock);
    // An abort, a new path, a new tool table and a new machine each have to end the run.
    const std::function<void()> interruptions[] = {[&] { EXPECT_EQ(OSV_AbortCollisionDetection(view), 0); },
                                                   [&] { Set(crash); }, [&] { Set({StubMill()}); },
                                                   [&] { OSV_CreateDefaultMachine(view, MachineUnit::Metric); }};
    for (const auto& interrupt : interruptions)
    {
        EXPECT_EQ(OSV_RunCollisionDetection(view), 0);
        // A second start is refused while the first run is under way.
        EXPECT_EQ(OSV_RunCollisionDetection(view), -1);
        interrupt();
        // A run that is cut short sends both events, so the finish alone does not mean that the
        // report is complete.
        ASSERT_TRUE(events.WaitFor(ListenerCode::CollisionFinished));
        EXPECT_TRUE(events.WaitFor(ListenerCode::CollisionAborted));
    }

    EXPECT_EQ(OSV_RunCollisionDetection(view), 0);
    // Closing the view ends the run as well, which adds one abort to those of the interruptions.
    Close();
    EXPECT_EQ(events.Values(ListenerCode::CollisionAborted).size(), std::size(interruptions) + 1);
}

TEST_F(CollisionTest, ARunCutShortWhileItCutsSaysSoAndClaimsNoEnd)
{
    // Takes minutes to cut, so a new tool table meets the run while it cuts.
    ToolpathBuilder endless = From(0, -5);
    // Passes alternate between x = 80 and x = -80, so every move crosses the whole block.
    for (int pass = 0; pass < 200'000; ++pass)
        endless.Feed({pass % 2 == 0 ? 80.0 : -80.0, 0, -5});
    Set(endless);
    EXPECT_EQ(OSV_RunCollisionDetection(view), 0);
    // Progress shows that the run has begun before the tool table changes.
    ASSERT_TRUE(events.WaitFor(ListenerCode::CollisionProgress));

    Set({StubMill()});
    EXPECT_TRUE(events.WaitFor(ListenerCode::CollisionAborted)) << "its report is incomplete";
    // The finish carries 100 here too. The abort is what marks the run as incomplete, and progress
    // must not have claimed 100.
    EXPECT_EQ(events.WaitFor(ListenerCode::CollisionFinished), 100);
    EXPECT_THAT(events.Values(ListenerCode::CollisionProgress), testing::Not(testing::Contains(100)));
}

TEST_F(CollisionTest, AStockThatArrivesDuringARunIsChecked)
{
    OSV_Command(view, Command::RemoveStock);
    Set(From(0, -5).Rapid({80, 0, -5}));
    EXPECT_EQ(OSV_RunCollisionDetection(view), 0);
    // Without a stock the progress reaches 100 and yet the run does not finish. A wait that times
    // out counts as 100, so the loop cannot hang.
    while (events.WaitFor(ListenerCode::CollisionProgress).value_or(100) != 100)
        continue;

    OSV_CreateStock(view, Block());
    ASSERT_TRUE(events.WaitFor(ListenerCode::CollisionFinished));
    EXPECT_THAT(Report(), ElementsAre("rapid 1-1"));
}

TEST_F(CollisionTest, MovesOfAMissingToolAreNotPassedInSilence)
{
    // The path names a tool that the table lacks. The report would say nothing about its moves, so
    // an error has to.
    Check(ToolpathBuilder().Tool("missing", {-80, 0, -5}).Rapid({80, 0, -5}));
    EXPECT_THAT(TakeErrorMessages(), ElementsAre(testing::HasSubstr("not checked")));
}

TEST_F(CollisionTest, TheToleranceIsInTheViewsUnitsAndOnlyFirstEventsAreListedByDefault)
{
    OSV_SetUnits(view, 1);
    // Given while the view is in inches and read back in millimetres: 0.1 * 25.4 = 2.54. With
    // reportAll left out, the rapid of move 3 cuts into the block too but is not listed.
    OSV_SetCollisionDetectionSettings(view, {.tolerance = 0.1f});
    OSV_SetUnits(view, 0);
    EXPECT_FLOAT_EQ(OSV_GetCollisionDetectionSettings(view).tolerance, 2.54f);
    EXPECT_THAT(Check(From(0, -5).Rapid({80, 0, -5}).Feed({80, 20, -5}).Rapid({-80, 20, -5})),
                ElementsAre("rapid 1-1"));
}

TEST_F(CollisionTest, ContactsOnArcsAreTimedOnTheirArc)
{
    // Arcs have an element more than their pieces, which must not shift the moves after them. The holder reaches 2
    // into the wall while the centre of the last arc's tool is within 14 of x = 0: a rim 15 wide at 43 from the wall's
    // plane, on an arc of radius 50 whose top is at y = -43.
    ToolpathBuilder path = ToolpathBuilder().Tool("T1", {-80, 40, 5});
    path.Arc({-60, 40, 5}, {-70, 40, 5}, false).Arc({-80, 40, 5}, {-70, 40, 5}, false); // 1, 2: in the air
    path.Feed({-50, -93, 5}).Feed({-50, -93, -18});
    path.Arc({50, -93, -18}, {0, -93, -18}, true);                                     // 5
    path.Feed({50, -93, 5}).Rapid({-80, 0, 5}).Rapid({-80, 0, -3}).Rapid({80, 0, -3}); // 9: through the block
    EXPECT_EQ(Check(path), (Findings{"holder 5-5", "rapid 9-9"}));

    // The distance to the start of the last arc: two half circles of radius 10, the slanted feed
    // over 30 and 133, and the 23 down from 5 to -18.
    const double arcStart = 2.0 * 10.0 * std::numbers::pi + std::hypot(30.0, 133.0) + 23.0;
    // At x = 14 the tool is sqrt(50^2 - 14^2) = 48 above the arc's centre, at y = -45, just 15
    // from the wall. The contact therefore spans this angle on either side of the top of the arc,
    // a quarter turn after its start.
    const double halfContact = std::asin(14.0 / 50.0);
    const CollisionReportItem holder = OSV_GetCollisionReport(view)[0];
    EXPECT_NEAR(holder.startTime * 1000.0, arcStart + 50.0 * (0.5 * std::numbers::pi - halfContact), 2.5);
    EXPECT_NEAR(holder.endTime * 1000.0, arcStart + 50.0 * (0.5 * std::numbers::pi + halfContact), 2.5);
}

} // namespace
} // namespace Testing
