// Every kind of cutter that a host can define, on every kind of move that it can make, judged in the grid and in the
// exact model against the solid that it truly sweeps, found by a search over its poses.

#include "tests/support/SweptCutter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numbers>
#include <optional>
#include <ostream>
#include <span>
#include <string>

namespace Testing
{
namespace
{

using std::numbers::pi;

CutterCase Revolved(const char* name, HostTool tool)
{
    return {name, tool, RevolvedSolid(tool)};
}

/// Teeth of a thread mill between radius 3.5 and 4, over a height of 16 above a neck.
HostTool ThreadMill(int teeth)
{
    std::vector<ProfileSegment> profile{Line(0, 0), Line(3.5f, 0)};
    const float pitch = 16.0f / static_cast<float>(teeth);
    for (int tooth = 0; tooth < teeth; ++tooth)
        profile.insert(profile.end(),
                       {Line(4, pitch * (static_cast<float>(tooth) + 0.5f)), Line(3.5f, pitch * (tooth + 1.0f))});
    profile.insert(profile.end(), {Line(2, 17), Line(2, 20), Line(0, 20)});
    return ProfileMill(profile);
}

/// A closed profile off the axis: a torus of tube radius 1.5 about radius 3, in 48 points.
HostTool RingCutter()
{
    std::vector<ProfileSegment> profile;
    for (int k = 0; k <= 48; ++k)
    {
        const float angle = -0.5f * std::numbers::pi_v<float> + 2.0f * std::numbers::pi_v<float> * (k % 48) / 48.0f;
        profile.push_back(Line(3.0f + 1.5f * std::cos(angle), 1.5f + 1.5f * std::sin(angle)));
    }
    return ProfileMill(profile);
}

CutterCase RingCase()
{
    CutterCase ring{"Ring", RingCutter(), {}};
    const HostToolSection& section = ring.tool.Entry().sections[0];
    for (const ProfileSegment& segment : std::span(section.segments, section.segmentCount - 1))
        ring.solid.outline.emplace_back(segment.x, segment.y);
    ring.solid.Prepare();
    return ring;
}

CutterCase ExtrudedCase()
{
    const std::vector<ProfileSegment> fork{Line(-4, 0), Line(-1, 0), Line(-1, 3), Line(1, 3), Line(1, 1),
                                           Line(4, 0),  Line(4, 9),  Line(-4, 9), Line(-4, 0)};
    return {"Extruded", HostTool().WithExtruded(ToolPart::Cutter, fork, -2, 2), ExtrudedSolid(fork, -2, 2)};
}

/// Revolved about the line from its first point to its last, which leans away from the tool's axis.
CutterCase SlantedCase()
{
    const HostTool tool = ProfileMill({Line(0, 0), Line(4, 0), Line(4 + 0.1f * 20, 20), Line(0.1f * 20, 20)});
    CutterCase slanted{"SlantedAxis", tool, RevolvedSolid(tool)};
    slanted.solid.axis = glm::normalize(glm::dvec2(2, 20));
    const glm::dvec2 along = slanted.solid.axis;
    for (glm::dvec2& point : slanted.solid.outline)
        point = {point.x * along.y - point.y * along.x, glm::dot(point, along)};
    slanted.solid.Prepare();
    return slanted;
}

struct Row
{
    CutterCase cutter;
    MoveCase move;
    /// Why its exact model cannot pass yet, when its grid can; OSTREL_RUN_KNOWN_FAULTS in the environment runs it.
    const char* modelSkip = nullptr;
    std::optional<uint32_t> rounds; ///< Of refinement, when the host asks for other than the default.
};

void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.cutter.name << " on " << row.move.name;
    if (row.rounds)
        *out << " refined " << *row.rounds << " times";
}

std::vector<Row> Rows()
{
    const std::vector<CutterCase> cutters{
        Revolved("Flat", FlatMill(4, 20)),
        Revolved("Ball", BallMill(4, 20)),
        Revolved("BullNose", BullNoseMill(4, 1.5f, 20)),
        Revolved("Cone", ConeMill(4, 2.4f, 20)),
        Revolved("ConvexCustom", ProfileMill({Line(0, 0), Line(3, 0), Line(4, 1), Line(4, 20), Line(0, 20)})),
        Revolved("Undercut", TSlotMill(5, 2, 2, 20)),
        RingCase(),
        ExtrudedCase(),
        Revolved("Thread40", ThreadMill(40)),
        Revolved("Thread200", ThreadMill(200)),
        SlantedCase(),
    };
    std::vector<Row> rows;
    for (const CutterCase& cutter : cutters)
        for (const MoveCase& move : Moves())
            rows.push_back({cutter, move, nullptr});
    return rows;
}

class EveryCutter : public testing::TestWithParam<Row>
{
};

TEST_P(EveryCutter, CutsWhatItSweeps)
{
    const Row& row = GetParam();
    SweptCut cut(row.cutter, row.move);
    EXPECT_THAT(cut.errors, testing::IsEmpty());
    ExpectCutsAsItSweeps(cut, row.modelSkip, row.rounds);
}

INSTANTIATE_TEST_SUITE_P(Host, EveryCutter, testing::ValuesIn(Rows()),
                         [](const auto& info) { return info.param.cutter.name + "On" + info.param.move.name; });

/// A host that asks for more rounds of refinement, or none, gets a part as true as the default gives.
std::vector<Row> RoundsRows()
{
    std::vector<Row> rows;
    for (const uint32_t rounds : {0u, 5u})
        for (const MoveCase& move : Moves())
            rows.push_back({ExtrudedCase(), move, nullptr, rounds});
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Rounds, EveryCutter, testing::ValuesIn(RoundsRows()),
                         [](const auto& info)
                         {
                             return info.param.cutter.name + "On" + info.param.move.name + "Refined" +
                                    std::to_string(*info.param.rounds) + "Times";
                         });

TEST(EveryCutter, DrillsOnTheSpindleAxisRemoveTheirClosedFormVolume)
{
    // The share of a circle that the 64 sectors of a turned model fill.
    constexpr double kSectorShare = 0.998394;
    const double bar = pi * kBarRadius * kBarRadius * -kBarBottom;

    // 16 deep with radius 4: a cylinder; less a ball's cap of 4; less two thirds of a cone of height 2.4.
    const struct
    {
        const char* name;
        HostTool tool;
        double removed;
    } cases[] = {
        {"flat", FlatMill(4, 20), pi * 16 * 16},
        {"ball", BallMill(4, 20), pi * 16 * 12 + 2.0 / 3.0 * pi * 64},
        {"pointed", ConeMill(4, 2.4f, 20), pi * 16 * (16 - 2.0 / 3.0 * 2.4)},
    };
    for (const auto& [name, tool, removed] : cases)
    {
        SCOPED_TRACE(name);

        // The grid's own surface, which no exact model replaces. A bar that is only turned is kept as its profile,
        // with no grid; a milling move that passes above it makes the job one that mills too, so the lathe's drilling
        // is carved into the grid by the turning kernel.
        StockScene grid;
        OSV_SetStockRemovalSettings(grid.view, {.gridSurfaceOnly = true});
        grid.Set(HostTools{tool});
        grid.Set(PathOf(LatheDrilling()).Feed({0, 0, 3}).Flags(0).Feed({30, 0, 3}));
        grid.Set(BarStock(kBarRadius, kBarBottom, 0));
        grid.CutTo(0.0);
        const double uncutGrid = grid.Surface().Volume();
        grid.CutTo(1.0);
        EXPECT_GT(grid.CellSize(), 0.0) << "the bar is a grid";
        EXPECT_NEAR(uncutGrid - grid.Surface().Volume(), removed, 0.01 * removed);

        StockScene scene;
        scene.Set(HostTools{tool});
        scene.Set(PathOf(LatheDrilling()));
        scene.Set(BarStock(kBarRadius, kBarBottom, 0));
        scene.CutTo(0.0);
        const double uncut = scene.Surface().Volume();
        scene.CutTo(1.0);
        EXPECT_NEAR(uncut - scene.Surface().Volume(), removed, 0.01 * removed);
        EXPECT_NEAR(kSectorShare * bar - scene.Refined().Volume(), kSectorShare * removed, 0.002 * removed);
    }
}

} // namespace
} // namespace Testing
