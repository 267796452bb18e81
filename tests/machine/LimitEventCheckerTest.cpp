/*
 * Feeds one checker small toolpaths on a four-axis machine and compares its limit report, event
 * report and playback lookups with values worked out by hand. The fixture hands over kinematics
 * and tools first; Run then builds a host toolpath, passes it on and starts the limit check, after
 * which the tests read the results. Cut events and pair collisions are handed in ready-made, so
 * nothing is cut here. Positions are fractions of the toolpath's length, from 0 to 1.
 */
#include "Ostrel/machine/LimitEventChecker.h"

#include "Ostrel/host/UiLabelTable.h"
#include "Ostrel/machine/Machine.h"
#include "Ostrel/toolpath/ToolpathData.h"
#include "Quarrix/Source/math/Fnv1a.h"

#include <gmock/gmock.h>

namespace Ostrel
{
namespace
{

using Moves = std::vector<ToolpathMove>;

// X carries Y and Y carries Z on the head side, while A turns the table. Y has no limits, so no
// expected entry comes from it, however far an arc swings in y.
constexpr const char* kMachine = R"({
    "Head": {"AxisLetter": "X", "AxisType": "Linear", "Direction": [1, 0, 0], "Limits": {"Min": -100, "Max": 100},
    "Axis": {"AxisLetter": "Y", "AxisType": "Linear", "Direction": [0, 1, 0],
    "Axis": {"AxisLetter": "Z", "AxisType": "Linear", "Direction": [0, 0, 1], "Limits": {"Min": -500, "Max": 500}}}},
    "Table": {"AxisLetter": "A", "AxisType": "Rotation", "Direction": [-1, 0, 0], "Limits": {"Min": -90, "Max": 90}}})";

ToolpathMove To(double x, double y = 0.0, double z = 0.0)
{
    return {.type = MoveType::Feed, .end = {x, y, z}};
}

// The point is that of To(10), so a tilt that follows it has no length and only A moves. The angle
// goes in as radians, whereas the limits and the reported values are in degrees.
ToolpathMove Tilt(double degrees)
{
    return {.type = MoveType::Rapid, .end = {10, 0, 0}, .toolAxis = {glm::radians(degrees), 0, 0}};
}

/// Counter-clockwise about z.
ToolpathMove Arc(glm::dvec3 end, glm::dvec3 centre)
{
    return {.type = MoveType::ArcCounterClockwise,
            .end = {end.x, end.y, end.z},
            .arcCenter = {centre.x, centre.y, centre.z},
            .arcAxis = {0, 0, 1}};
}

class LimitEventCheckerTest : public testing::Test
{
protected:
    LimitEventCheckerTest()
    {
        m_machine.LoadDefinition(kMachine, DefinitionLayout::Definition, false, MachineUnit::Metric);
        m_machine.SetToolMountTransforms({{2, {.offset = {0, 0, -200}}}});
        m_checker.SetKinematics(m_machine.GetKinematics());

        ToolTableSnapshot tools;
        // A tool id leads through its hash to an index, and the tool there carries the number
        // under which its mount transform was set. "long" thus gets tool 2 with the offset of
        // -200, while "short" gets tool 1, which has none.
        tools.indexById = {{Qrx::Fnv1a("short"), 0}, {Qrx::Fnv1a("long"), 1}};
        tools.tools.resize(2);
        tools.tools[0].placement.toolNumber = 1;
        tools.tools[1].placement.toolNumber = 2;
        m_checker.SetToolSnapshot(tools);
    }

    void Run(const Moves& moves, const std::vector<HostToolChange>& changes = {{"short", 0}},
             const uint8_t* flags = nullptr)
    {
        HostToolpath host;
        host.moves = ToCountedList(moves);
        host.toolChanges = ToCountedList(changes);
        host.flags = flags;
        m_toolpath.SetToolpath(host);
        m_checker.SetToolpath(m_toolpath);
        m_checker.StartLimitCheck();
    }

    /// Ten moves of 10 mm, of which the sixth and seventh are marked.
    void RunTenMoves(bool reportAll)
    {
        // Eleven points are needed for ten moves, as move 0 has no length. Move n covers 10(n-1)
        // to 10n mm, so the flags at 6 and 7 mark the stretch from 50 to 70 mm.
        Moves moves;
        for (int i = 0; i <= 10; ++i)
            moves.push_back(To(10.0 * i));
        const uint8_t flags[11] = {0, 0, 0, 0, 0, 0, MoveFlag::Marked, MoveFlag::Marked};
        Run(moves, {}, flags);
        m_checker.SetSettings({.reportAll = reportAll});
    }

    /// Each item as "type from-to mm, moves first-last", starred when it is marked.
    std::vector<std::string> Events() const
    {
        // The toolpath is 100 mm long, which makes 100 * position a distance in mm. Since C++20,
        // << on a temporary stream returns the stream's own type, so str() stays within reach.
        std::vector<std::string> lines;
        for (const EventReportItem& item : m_checker.BuildEventReport())
            lines.push_back((std::ostringstream() << static_cast<int>(item.type) << " " << 100 * item.start.position
                                                  << "-" << 100 * item.end.position << " " << item.start.secondId << "-"
                                                  << item.end.secondId << (item.marked ? "*" : ""))
                                .str());
        return lines;
    }

    Machine m_machine;
    ToolpathData m_toolpath;
    UiLabelTable m_labels;
    LimitEventChecker m_checker{m_labels};
};

TEST_F(LimitEventCheckerTest, FindsEveryOvertravelAndNothingElse)
{
    struct Case
    {
        const char* name;
        Moves moves;
        std::vector<std::pair<double, double>> limitsAndExtremes;
    };
    const double tilt = glm::radians(1.0); // Puts the extreme of an arc half-way between two-degree samples.
    // The circle's rightmost point is x = 100.1. The arc runs from -3 to 3 degrees, and its
    // samples at -1 and 1 degree lie near 99.8, inside the limit, so only the exact extreme
    // reveals this overtravel.
    const glm::dvec3 farCentre(100.1 - 2000.0, 0, 0);
    const auto onFarCircle = [&](double angle) { return farCentre + 2000.0 * glm::dvec3(cos(angle), sin(angle), 0); };

    // An arc that ends where it starts is a full turn. The helix gives its centre at the height of
    // its end, 40 below the start, so its radius is the 20 measured across the axis, not the 44.7
    // through space.
    const Case cases[] = {
        {"within the tolerance", {To(99), To(100.009), To(-100.009)}, {}},
        {"out and back", {To(95), To(105), To(95)}, {{100, 105}}},
        {"one stay over several moves", {To(95), To(101), To(110), To(110), To(102), To(0)}, {{100, 110}}},
        {"both ends of the travel", {To(0), To(-120), To(0), To(130)}, {{-100, -120}, {100, 130}}},
        {"from within the tolerance", {To(100.005), To(105), To(100.005), To(0)}, {{100, 105}}},
        {"a full circle", {To(70), Arc({70, 0, 0}, {90, 0, 0})}, {{100, 110}}},
        {"a full circle that starts outside", {To(90, 0), To(106, 12), Arc({106, 12, 0}, {90, 0, 0})}, {{100, 110}}},
        {"three quarters of a circle", {To(78, -16), Arc({78, 16, 0}, {90, 0, 0})}, {{100, 110}}},
        {"a helix about its end", {To(90, -20, 0), Arc({90, 20, -40}, {90, 0, -40})}, {{100, 110}}},
        {"a circle inside", {To(60), Arc({60, 0, 0}, {79.9, 0, 0})}, {}},
        {"a large arc that grazes",
         {To(onFarCircle(-3 * tilt).x, onFarCircle(-3 * tilt).y), Arc(onFarCircle(3 * tilt), farCentre)},
         {{100, 100.1}}},
        {"a tilt on the spot", {To(0), To(10), Tilt(120), Tilt(0), To(20)}, {{90, 120}}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        Run(test.moves);
        const std::vector<LimitReportEntry> report = m_checker.BuildLimitReport();
        EXPECT_EQ(report.size(), test.limitsAndExtremes.size());
        // A wrong count does not end the test, so the loop stops at the shorter list instead of
        // reading past its end.
        for (size_t i = 0; i < std::min(report.size(), test.limitsAndExtremes.size()); ++i)
        {
            EXPECT_EQ(report[i].limit, test.limitsAndExtremes[i].first);
            EXPECT_NEAR(report[i].value, test.limitsAndExtremes[i].second, 0.01);
            EXPECT_TRUE(0.0 <= report[i].start.position && report[i].start.position <= report[i].peak.position &&
                        report[i].peak.position <= report[i].end.position && report[i].end.position <= 1.0);
        }
    }
}

TEST_F(LimitEventCheckerTest, AnOvertravelDependsOnTheToolsLength)
{
    // The short tool's 800 mm stay within the limits. From move 3 on the long tool puts Z 200
    // above the point: it passes 500 at z = 300, which is 1100 mm along, peaks at 600 after 1200
    // mm and is back at 1300 mm.
    Run({To(0), To(0, 0, 400), To(0), To(0), To(0, 0, 400), To(0)}, {{"short", 0}, {"long", 3}});
    const std::vector<LimitReportEntry> report = m_checker.BuildLimitReport();

    ASSERT_EQ(report.size(), 1u);
    EXPECT_EQ(report[0].axis, AxisLetterCode::Z);
    EXPECT_NEAR(report[0].value, 600.0, 1e-9);
    EXPECT_NEAR(report[0].start.position, 1100.0 / 1600.0, 1e-12);
    EXPECT_NEAR(report[0].end.position, 1300.0 / 1600.0, 1e-12);
    EXPECT_NEAR(report[0].peak.time, 1.2, 1e-12);
    EXPECT_EQ(report[0].peak.firstId, 4u);
}

TEST_F(LimitEventCheckerTest, PlaybackFindsThePeaksAndTheReportNeverComesFromOldInputs)
{
    Moves zigzag;
    for (int i = 0; i <= 3000; ++i)
        zigzag.push_back(To(i % 2 ? 105 : 95));
    Run(zigzag);
    // The playback query can come back empty while the check is still running, so it is polled.
    while (!m_checker.FindNextLimitEvent(0.0))
        std::this_thread::yield();
    // Odd points lie at 105, so the next peak after point 1500 is point 1501. The crossing of 100
    // half a move earlier is not the answer.
    EXPECT_NEAR(m_checker.FindNextLimitEvent(0.5)->position, 1501.0 / 3000.0, 1e-12);
    EXPECT_EQ(m_checker.BuildLimitReport().size(), kMaxLimitReportEntries);

    // The check is not started again, yet none of the overtravels found with the old kinematics
    // may show up.
    m_checker.SetKinematics(Kinematics());
    EXPECT_TRUE(m_checker.BuildLimitReport().empty());
}

TEST_F(LimitEventCheckerTest, StretchesSplitWhereTheMarkChangesAndLoseNothing)
{
    CutEventBundle cut{.done = true, .percent = 100, .events = {}};
    cut.events.holderContacts = {{0.45, 0.85}};
    cut.events.shaftContacts = {{0.5, 0.55}};
    cut.events.rapidMoves = {1, 4, 5, 6};
    cut.events.flaggedRapidMoves = {6, 7, 8};
    cut.events.stoppedSpindleMoves = {0, 10};

    RunTenMoves(true);
    m_checker.RequestCutEvents();
    // The lists are complete, but as long as the bundle is not done nothing of it is reported.
    m_checker.SetCutEvents({.done = false, .percent = 40, .events = cut.events});
    EXPECT_TRUE(m_checker.IsPending());
    EXPECT_THAT(Events(), testing::IsEmpty());

    m_checker.SetCutEvents(cut);
    EXPECT_FALSE(m_checker.IsPending());
    // The holder contact from 45 to 85 mm crosses both ends of the marked stretch and becomes
    // three items. The flagged rapids 6 to 8 stay one marked item, although move 8 has no mark.
    EXPECT_THAT(Events(),
                testing::ElementsAre("1 45-50 5-5", "1 50-70 6-7*", "1 70-85 8-9", "5 50-55 6-6*", "2 0-10 1-1",
                                     "2 30-50 4-5", "2 50-60 6-6*", "8 50-80 6-8*", "3 0-0 0-0", "3 90-100 10-10"));

    // Without reportAll only the first item of each type remains. The cut events are not set again
    // and still count.
    RunTenMoves(false);
    EXPECT_THAT(Events(),
                testing::ElementsAre("1 45-50 5-5", "5 50-55 6-6*", "2 0-10 1-1", "8 50-80 6-8*", "3 0-0 0-0"));
}

TEST_F(LimitEventCheckerTest, CollisionsOfPairsAreReportedAndStopPlayback)
{
    RunTenMoves(true);
    EXPECT_FALSE(m_checker.FindNextCollision(0.0, 1.0).found);

    const CollisionSide tool{.kind = CollisionSideKind::Tool};
    const CollisionSide table{.kind = CollisionSideKind::MachineModel, .axis = AxisLetterCode::X};
    // Intervals count in steps of 1/32, which binary fractions hold exactly: 26 to 28 becomes
    // 0.8125 to 0.875 and prints unrounded. Both pairs collide there, which gives a single item.
    m_checker.SetPairCollisions(
        {{{{tool, {.kind = CollisionSideKind::Workpiece}}, {{26, 28}}}, {{table, tool}, {{2, 4}, {26, 28}}}},
         1.0 / 32.0,
         0.0,
         1.0});

    EXPECT_THAT(Events(), testing::ElementsAre("0 6.25-12.5 1-2", "0 81.25-87.5 9-9"));
    const NextCollision first = m_checker.FindNextCollision(0.0, 1.0);
    EXPECT_EQ(first.firstLabel, u"X Axis");
    // The search excludes its starting position; otherwise it would return the first collision
    // again.
    EXPECT_EQ(m_checker.FindNextCollision(first.position, 1.0).secondLabel, u"Workpiece") << "a tie: the earlier pair";
    EXPECT_FALSE(m_checker.FindNextCollision(first.position, 0.5).found);
}

} // namespace
} // namespace Ostrel
