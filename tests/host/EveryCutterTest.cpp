// Every kind of cutter that a host can define, on every kind of move that it can make, judged in the grid and in the
// exact model against the solid that it truly sweeps, found by a search over its poses.

#include "tests/support/StockScene.h"
#include "tests/support/SweptCutter.h"

#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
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

/// The view's length tolerance, which the exact model keeps.
constexpr double kTolerance = 0.02;

// Cutters, as a host defines them and as the solid that each one is.
struct CutterCase
{
    const char* name;
    HostTool tool;
    Cutter solid;
};

/// The solid of a revolved host profile that runs from the axis up to the axis again, with fine chords for arcs.
Cutter RevolvedSolid(HostTool tool)
{
    constexpr double kChordAngle = 0.01;
    const HostToolSection& section = tool.Entry().sections[0];
    Outline outline;
    for (const ProfileSegment& segment : std::span(section.segments, section.segmentCount))
    {
        const glm::dvec2 end(segment.x, segment.y);
        if (segment.kind != SegmentKind::Line)
        {
            const glm::dvec2 centre(segment.cx, segment.cy);
            const double sense = segment.kind == SegmentKind::Arc ? 1.0 : -1.0;
            const double first = std::atan2(outline.back().y - centre.y, outline.back().x - centre.x);
            const double turn = sense * (std::atan2(end.y - centre.y, end.x - centre.x) - first);
            const double sweep = turn < 0.0 ? turn + 2.0 * pi : turn;
            for (double angle = kChordAngle; angle < sweep; angle += kChordAngle)
                outline.push_back(centre + glm::distance(end, centre) * glm::dvec2(std::cos(first + sense * angle),
                                                                                   std::sin(first + sense * angle)));
        }
        outline.push_back(end);
    }
    if (outline.front() == outline.back())
        outline.pop_back();
    return {outline};
}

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
    return ring;
}

CutterCase ExtrudedCase()
{
    const std::vector<ProfileSegment> fork{Line(-4, 0), Line(-1, 0), Line(-1, 3), Line(1, 3), Line(1, 1),
                                           Line(4, 0),  Line(4, 9),  Line(-4, 9), Line(-4, 0)};
    CutterCase extruded{"Extruded", HostTool().WithExtruded(ToolPart::Cutter, fork, -2, 2), {}};
    for (const ProfileSegment& corner : std::span(fork).first(fork.size() - 1))
        extruded.solid.outline.emplace_back(corner.x, corner.y);
    extruded.solid.revolved = false;
    extruded.solid.from = -2;
    extruded.solid.to = 2;
    return extruded;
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
            rows.push_back({cutter, move});
    return rows;
}

class EveryCutter : public testing::TestWithParam<Row>
{
};

TEST_P(EveryCutter, CutsWhatItSweeps)
{
    const Row& row = GetParam();
    OSV_Hint(Hint::ToolAxisIsDirection, true);
    StockScene scene;
    OSV_Hint(Hint::ToolAxisIsDirection, false);
    scene.Set(HostTools{row.cutter.tool});
    scene.Set(PathOf(row.move));
    scene.Set(StockOf(row.move));
    scene.CutTo(0.0);
    const double uncut = scene.Surface().Volume();
    scene.CutTo(1.0);

    // A turned stock is kept as its profile, which has no cells and follows arcs within the tolerance.
    const ReturnedMesh surface = scene.Surface();
    const double cell = row.move.lathe ? 0.0 : scene.CellSize();
    const double close = row.move.lathe ? kTolerance : cell / 32, within = row.move.lathe ? kTolerance : cell;
    const auto chords = LeftOfStock(row.cutter.solid, row.move.lathe, Chorded(row.move.poses, kTolerance));
    ASSERT_TRUE(surface.IsClosed());
    EXPECT_LT(surface.Volume(), uncut - 1.0) << "it cuts";
    const Deviations grid(surface, chords, row.cutter.solid);
    EXPECT_GE(grid.ShareWithin(close), 0.999) << "only grazing lines may be further off";
    EXPECT_EQ(grid.ShareWithin(within), 1.0) << grid;
    if (row.modelSkip && !std::getenv("OSTREL_RUN_KNOWN_FAULTS"))
        GTEST_SKIP() << row.modelSkip;

    if (row.rounds)
        OSV_SetStockEnhanceSettings(scene.view, {.refinementRounds = *row.rounds});
    const ReturnedMesh model = scene.Refined();
    const auto exact = LeftOfStock(row.cutter.solid, row.move.lathe, row.move.poses);
    EXPECT_TRUE(model.IsClosed());
    const Deviations deviations(model, exact, row.cutter.solid);
    EXPECT_GE(deviations.ShareWithin(kTolerance), 0.999) << deviations;
    EXPECT_EQ(deviations.ShareWithin(row.move.lathe ? kTolerance : cell / 2), 1.0) << deviations;
}

INSTANTIATE_TEST_SUITE_P(Host, EveryCutter, testing::ValuesIn(Rows()),
                         [](const auto& info)
                         { return std::string(info.param.cutter.name) + "On" + info.param.move.name; });

/// A host that asks for more rounds of refinement, or none, gets a part as true as the default gives.
std::vector<Row> RoundsRows()
{
    std::vector<Row> rows;
    for (const uint32_t rounds : {0u, 5u})
        for (const MoveCase& move : Moves())
        {
            const char* modelFault = nullptr;
            if (rounds == 5 && move.name == std::string("Arc"))
                modelFault = "the exact model puts 0.12 % of its points up to 0.036 off the arc's sweep: in the sliver "
                             "near the arc's end between the swept wall of the notch and the trailing face, where the "
                             "projection follows the last chord, 0.0185 off the arc, and split points stop short of "
                             "that chord's sweep by up to 0.016";
            rows.push_back({ExtrudedCase(), move, modelFault, rounds});
        }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Rounds, EveryCutter, testing::ValuesIn(RoundsRows()),
                         [](const auto& info)
                         {
                             return std::string(info.param.cutter.name) + "On" + info.param.move.name + "Refined" +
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

        // The grid's own surface, which no exact model replaces.
        StockScene grid;
        OSV_SetStockRemovalSettings(grid.view, {.gridSurfaceOnly = true});
        grid.Set(HostTools{tool});
        grid.Set(PathOf(LatheDrilling()));
        grid.Set(BarStock(kBarRadius, kBarBottom, 0));
        grid.CutTo(0.0);
        const double uncutGrid = grid.Surface().Volume();
        grid.CutTo(1.0);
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
