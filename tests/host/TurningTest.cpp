/*
 * Cuts bars with lathe and milling tools through the host interface and measures the mesh that
 * comes back. Each test gives a StockScene its tools, path and stock, cuts to a position, and
 * compares the refined mesh with volumes worked out by hand. Path points are written as (z, x) and
 * outlines as (radius, z), so the two orders must not be mixed up. Most expectations are derived
 * from the same bar of radius 20 and length 50, so a change to its size has to be carried through
 * the constants and outlines below.
 */
#include "examples/Solid.h"
#include "tests/support/StockScene.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numbers>
#include <span>

namespace Testing
{
namespace
{

using std::numbers::pi;

/// The share of a circle that the 64 sectors of a turned model fill.
constexpr double kSectorShare = 0.998394;

/// Radius 20, from z = -50 to 0.
constexpr double kBarVolume = pi * 400 * 50;

// The numbers have to agree with kBarVolume, which is that of the solid bar even when innerRadius
// makes a tube.
HostStockDefinition Bar(float innerRadius = 0.0f)
{
    return BarStock(20, -50, 0, innerRadius);
}

/// Lathe moves through the points (z, x).
ToolpathBuilder Lathe(std::initializer_list<glm::dvec2> points, double axisX = 0.0)
{
    ToolpathBuilder path;
    // The first point becomes the position at which the tool is called, and the others become
    // feeds, so the list must not be empty. The point {2, 15} turns into (15, 0, 2), or (115, 0,
    // 2) with axisX = 100.
    path.Flags(MoveFlag::Turning).Tool("T1", {points.begin()->y + axisX, 0, points.begin()->x});
    for (const glm::dvec2& point : std::span(points).subspan(1))
        path.Feed({point.y + axisX, 0, point.x});
    return path;
}

// The given point is the corner of the 3 wide edge with the lower z: a plunge at z = -20 clears
// -20 to -17.
const HostTool kBlade = RectangularInsert(12, 3);

/// Outlines in the plane of (radius, z), closed.
using Profile = std::vector<std::vector<glm::dvec2>>;

// Projects the point onto each edge, holds the foot between the edge's ends and keeps the least
// distance. No edge may have zero length, since its squared length is a divisor. An empty profile
// gives HUGE_VAL, which fails an upper bound.
double DistanceToOutline(const Profile& profile, const glm::dvec2& point)
{
    double least = HUGE_VAL;
    for (const std::vector<glm::dvec2>& outline : profile)
        for (size_t k = 0; k < outline.size(); ++k)
        {
            // The modulo joins the last corner to the first, so outlines do not repeat their
            // starting point.
            const glm::dvec2 a = outline[k], edge = outline[(k + 1) % outline.size()] - a;
            const double t = std::clamp(glm::dot(point - a, edge) / glm::dot(edge, edge), 0.0, 1.0);
            least = std::min(least, glm::distance(point, a + t * edge));
        }
    return least;
}

// What the cases below leave of the bar.
const Profile kStepped{{{0, -50}, {20, -50}, {20, -30}, {15, -30}, {15, 0}, {0, 0}}};
// The taper's path obeys x = 15 - z, so it enters the front face at radius 15 and leaves the side
// at z = -5.
const Profile kTapered{{{0, -50}, {20, -50}, {20, -5}, {15, 0}, {0, 0}}};
const Profile kFaced{{{0, -50}, {20, -50}, {20, -2}, {0, -2}}};
const Profile kGrooved{{{0, -50}, {20, -50}, {20, -20}, {17, -20}, {17, -17}, {20, -17}, {20, 0}, {0, 0}}};
// Parting off leaves two bodies, hence two outlines; a vertex may lie on either.
const Profile kPartedOff{{{0, -50}, {20, -50}, {20, -20}, {0, -20}}, {{0, -17}, {20, -17}, {20, 0}, {0, 0}}};
const Profile kBored{{{8, -50}, {20, -50}, {20, 0}, {10, 0}, {10, -10}, {8, -10}}};

TEST(Turning, LeavesTheClosedFormVolume)
{
    HostStockDefinition offOrigin = Bar();
    offOrigin.anchorPosition[0] += 100;
    const Example::Solid revolved = Example::Solid().Cylinder(Example::Along::Z, {0, 0, -50}, 20, 50, 48);
    // A prism of 48 sides reaches radius 20 at its corners but only 20 cos(3.75°) = 19.957 in the
    // middle of a side. This turns it by half of a side's 7.5 degrees.
    const HostPlacement cornerOnX{.mode = PlacementMode::AnglesAndPosition, .angles = {180.0f / 48, 0, 0}};
    // The definition holds a bare pointer to the triangles, so revolved has to outlive the cases.
    const HostStockDefinition mesh{.kind = StockKind::Triangles,
                                   .quality = 0,
                                   .stockPlacement = cornerOnX,
                                   .triangles = revolved.Triangles().data(),
                                   .triangleCount = static_cast<uint32_t>(revolved.Triangles().size())};
    // The removed volume is counted from the solid bar, so the tube's includes its bore of 64 *
    // 50. The taper's follows from its triangle of area 12.5, whose centroid circles at radius 20
    // - 5/3 = 55/3. The tube's insert has a negative length, as it reaches from the edge towards
    // the axis.
    const struct
    {
        const char* name;
        HostStockDefinition stock;
        HostTool tool;
        ToolpathBuilder path;
        double removed;
        Profile left;
    } cases[] = {
        {"step", Bar(), kBlade, Lathe({{2, 15}, {-30, 15}}), pi * 175 * 30, kStepped},
        {"taper", Bar(), kBlade, Lathe({{2, 13}, {-8, 23}}), 2 * pi * (55.0 / 3) * 12.5, kTapered},
        {"facing past the centre", Bar(), kBlade, Lathe({{-2, 22}, {-2, -1}}), pi * 400 * 2, kFaced},
        {"groove", Bar(), kBlade, Lathe({{-20, 22}, {-20, 17}, {-20, 22}}), pi * 111 * 3, kGrooved},
        {"part-off", Bar(), kBlade, Lathe({{-20, 22}, {-20, 0}}), pi * 400 * 3, kPartedOff},
        {"tube", Bar(8), RectangularInsert(-4, 3), Lathe({{2, 10}, {-10, 10}}), pi * (64 * 50 + 36 * 10), kBored},
        {"off the origin", offOrigin, kBlade, Lathe({{2, 15}, {-30, 15}}, 100), pi * 175 * 30, kStepped},
        {"revolved mesh", mesh, kBlade, Lathe({{2, 15}, {-30, 15}}), pi * 175 * 30, kStepped},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        StockScene scene;
        scene.Set(HostTools{test.tool});
        scene.Set(test.path);
        scene.Set(test.stock);
        scene.CutTo(1.0);
        EXPECT_FALSE(OSV_Question(scene.view, Question::NotTurning));

        const ReturnedMesh turned = scene.Refined();
        EXPECT_TRUE(turned.IsClosed());
        // The turned model has flat sectors, so it holds less than the round body. For the step
        // that is 46264 instead of 46338, a gap of 74 that the tolerance of about 9 would not
        // hide.
        const double expected = kSectorShare * (kBarVolume - test.removed);
        EXPECT_NEAR(turned.Volume(), expected, 0.0002 * expected);

        // Every vertex of the revolved outline lies on the edges that the straight insert leaves.
        const double axisX = test.stock.anchorPosition[0];
        double worst = 0.0;
        for (const glm::dvec3& vertex : turned.vertices)
            worst = std::max(worst, DistanceToOutline(test.left, {std::hypot(vertex.x - axisX, vertex.y), vertex.z}));
        // This catches stray vertices only; a cut that is missing altogether shows in the volume
        // above.
        EXPECT_LT(worst, 0.001);
    }
}

// The positions go forwards and then back in one scene, so material that was cut has to return on
// the way back.
TEST(Turning, SteppingAndRewindingAgreeWithAJump)
{
    StockScene scene;
    scene.Set(HostTools{kBlade});
    scene.Set(Lathe({{10, 15}, {-30, 15}}));
    scene.Set(Bar());
    for (const double position : {0.5, 0.75, 1.0, 0.5, 0.1})
    {
        scene.CutTo(position);
        // The path is 40 long and starts 10 in front of the bar. At 0.75 the tip has gone 30 and
        // cut 20; at 0.1 it is still in the air, and the difference of -6 becomes 0.
        const double length = std::max(40 * position - 10, 0.0);
        const ReturnedMesh turned = scene.Refined();
        EXPECT_NEAR(turned.Volume(), kSectorShare * (kBarVolume - pi * 175 * length), 0.0002 * kBarVolume) << position;
        // The radii of the stepped bar are 0, 15 and 20. The remainder is the signed distance to
        // the nearest multiple of 5, so values on both sides of a radius count alike.
        for (const glm::dvec3& vertex : turned.vertices)
            ASSERT_NEAR(std::remainder(glm::length(glm::dvec2(vertex)), 5.0), 0.0, 0.001);
    }
}

TEST(Turning, TheExportedFileIsTheClosedTurnedModel)
{
    StockScene scene;
    scene.Set(HostTools{kBlade});
    scene.Set(Lathe({{2, 15}, {-30, 15}}));
    scene.Set(Bar());
    scene.CutTo(1.0);
    const ReturnedMesh turned = scene.Refined();

    const TempFolder folder;
    const std::filesystem::path file = folder / "turned.stl";
    ASSERT_EQ(OSV_ExportSolid(scene.view, file.u16string().c_str()), 0);
    // The export goes on after the call has returned, so the file must not be read before the view
    // reports its end.
    ASSERT_TRUE(Eventually([&] { return !OSV_Question(scene.view, Question::ExportingSolid); }));

    // A binary STL: a header of 84 bytes, then 50 for each triangle, whose corners follow its normal.
    const std::string bytes = ReadFile(file);
    // Also guards the unsigned subtraction below, which would wrap round for a shorter file.
    ASSERT_GT(bytes.size(), 84u);
    std::vector<SimTriangle> triangles((bytes.size() - 84) / 50);
    // The 12 skips the normal. Records of 50 bytes leave most corners off a float's alignment, so
    // they are copied rather than read in place.
    for (size_t i = 0; i < triangles.size(); ++i)
        std::memcpy(triangles[i].corners, bytes.data() + 84 + 50 * i + 12, sizeof triangles[i].corners);
    const ReturnedMesh exported(StockMeshResult{triangles.data(), static_cast<uint32_t>(triangles.size())});
    EXPECT_TRUE(exported.IsClosed());
    EXPECT_NEAR(exported.Volume(), turned.Volume(), 1e-4 * turned.Volume());
}

TEST(Turning, OnlyTheInsertCutsInACollisionRun)
{
    HostTool withHolder = kBlade;
    // The holder's outline lies 4 to 8 ahead of the tip, so it meets the bar before the insert
    // does. The path starts at z = 12 to let it begin clear of the front face.
    withHolder.WithRevolved(ToolPart::Holder, {Line(0, -8), Line(3, -8), Line(3, -4), Line(0, -4)});
    for (const auto& [tool, collides] : {std::pair{kBlade, false}, {withHolder, true}})
    {
        StockScene scene;
        scene.Set(HostTools{tool});
        scene.Set(Lathe({{12, 15}, {-30, 15}}));
        scene.Set(Bar());
        ASSERT_EQ(OSV_RunCollisionDetection(scene.view), 0);
        // The volumes and the report belong to a finished run, so the event has to come first.
        ASSERT_TRUE(scene.events.WaitFor(ListenerCode::CollisionFinished));

        const double removed =
            OSV_GetInitialStockVolume(scene.view).volume - OSV_GetFinalStockVolume(scene.view).volume;
        // The step's pi * 175 * 30 = 16493, within one percent. Both tools must give it: the
        // holder is reported but takes nothing off.
        EXPECT_NEAR(removed, 16493, 165);
        EXPECT_EQ(!OSV_GetCollisionReport(scene.view).empty(), collides);
    }
}

TEST(Turning, AFlatIsMilledOntoATurnedShaft)
{
    // The end mill comes down along the axis, and its side leaves a flat at x = 12, 20 long.
    ToolpathBuilder path = Lathe({{2, 15}, {-30, 15}, {-30, 25}});
    // Clearing the flags ends the turning moves. The mill's radius of 5 at x = 17 puts its side at
    // x = 12, and its end at z = -20 makes the flat reach from there to the front face.
    path.Flags(0).Tool("T2", {17, -20, -20}).Feed({17, 20, -20});
    StockScene scene(Placement::Offscreen, 800, 600);
    scene.Set(HostTools{kBlade, FlatMill(5, 30).Id("T2").Number(2)});
    scene.Set(path);
    scene.Set(Bar());
    OSV_SetStockRemovalSettings(scene.view, {.initialBlockDistinct = true, .colorByTool = true});
    scene.CutTo(1.0);
    EXPECT_TRUE(OSV_Question(scene.view, Question::NotTurning));

    // The area that the flat cuts off a circle of radius 15 at distance 12, where half the chord
    // is 9: 144.8 - 108 = 36.8.
    const double segment = 225 * std::acos(0.8) - 12 * 9;
    const ReturnedMesh shaft = scene.Refined();
    EXPECT_TRUE(shaft.IsClosed());
    // The tolerance is 5 percent of the flat alone, about 37 in 45600. The share of the 64 sectors
    // is left out here, as it would shift the result by more than that.
    EXPECT_NEAR(shaft.Volume(), kBarVolume - pi * 175 * 30 - segment * 20, 0.05 * segment * 20);
    // Negative inside the part and zero on its surface: max intersects bodies and min unites them.
    // The step's term reads as radius below 15 or z below -30, and the flat's as x below 12 or z
    // below -20.
    const auto distance = [](const glm::dvec3& p)
    {
        const double radius = glm::length(glm::dvec2(p));
        const double bar = std::max({radius - 20, p.z, -50 - p.z});
        return std::max({bar, std::min(radius - 15, p.z + 30), std::min(p.x - 12, p.z + 20)});
    };
    EXPECT_GT(shaft.ShareWithin(distance, 0.005), 0.99);
    scene.SettledPicture().Save("mill-turn");
}

} // namespace
} // namespace Testing
