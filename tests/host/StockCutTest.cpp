// The cut, judged by closed-form volumes and analytic surfaces.

#include "tests/support/StockScene.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <optional>
#include <set>

namespace Testing
{
namespace
{

// Cuts stocks in a StockScene and compares the mesh read back with what geometry predicts: by
// volume, by distance to the ideal surface, or by the colour flags of its vertices. A toolpath
// test hands over tools, path and stock, lets CutTo reach a fraction of the job, then reads
// Surface. Host cuts bypass the path: they pass their own segments to OSV_CutStock. The block's
// top lies at z = 0, so a tip at z = -5 cuts 5 deep.
constexpr glm::vec3 kBlockMin{-30.0f, -12.0f, -12.0f};
constexpr glm::vec3 kBlockMax{30.0f, 12.0f, 0.0f};
constexpr double kBlockVolume = 60.0 * 24.0 * 12.0;
// A mill of radius 5, 5 deep along 40: 40 * 10 * 5 = 2000 for the straight part, and pi * 25 * 5 =
// 392.7 for the two round ends together.
constexpr double kFlatSlotVolume = 2392.7;

/// The grid's own surface is what is judged here, so no time goes into the exact model.
HostStockDefinition Plain(HostStockDefinition stock = BoxStock(kBlockMin, kBlockMax))
{
    stock.enhance = false;
    return stock;
}

/// A plunge and a slot of 40.
ToolpathBuilder Slot(double depth, int pieces = 1)
{
    ToolpathBuilder path;
    path.Tool("T1", {-20.0, 0.0, 5.0}).Feed({-20.0, 0.0, -depth});
    // The product with 40.0 comes first, so the division is not an integer one. Four pieces end at
    // x = -10, 0, 10 and 20, and the last piece ends at 20 whatever the count.
    for (int piece = 1; piece <= pieces; ++piece)
        path.Feed({-20.0 + 40.0 * piece / pieces, 0.0, -depth});
    return path;
}

// Approximates a ball mill of radius 5 by straight segments whose end points lie on a quarter
// circle around (0, 5), from the tip at (0, 0) to the side at (5, 5). The chords lie just inside
// the true ball.
HostTool FacetedBallMill(int facets)
{
    std::vector<ProfileSegment> profile;
    for (int i = 0; i <= facets; ++i)
    {
        const float angle = 0.5f * std::numbers::pi_v<float> * i / facets;
        profile.push_back(Line(5.0f * std::sin(angle), 5.0f - 5.0f * std::cos(angle)));
    }
    // The side goes up to 30 and back to the axis. With 197 facets the arc has 198 points, so
    // these two make the 200 that the case is named after.
    profile.insert(profile.end(), {Line(5, 30), Line(0, 30)});
    return ProfileMill(profile);
}

TEST(StockCut, EveryCutterRemovesItsVolume)
{
    const struct
    {
        const char* name;
        HostTool tool;
        double depth;
        // The straight part plus what the ends add. For the ball that is half a cylinder, pi * 25
        // / 2 * 40 = 1570.8, and two quarter balls, 261.8. The T-slot mill also plunges through
        // the top, so above its disc the start is a hole of radius 5 and not just the width of the
        // shank: 1647.3 for disc and shank plus about 211 for the rest of that hole. The clockwise
        // profile is the cone listed from the top, so it must remove the same 707.
        double removed;
    } cases[] = {
        {"flat", FlatMill(5, 30), 5.0, kFlatSlotVolume},
        {"ball", BallMill(5, 30), 5.0, 1832.6},
        {"cone", ConeMill(5, 5, 30), 4.0, 707.0},
        {"bull-nose", BullNoseMill(5, 2, 30), 5.0, 2299.5},
        {"T-slot", TSlotMill(5, 2, 2, 30), 6.0, 1858.6},
        {"clockwise", ProfileMill({Line(0, 30), Line(5, 30), Line(5, 5), Line(0, 0)}), 4.0, 707.0},
        {"200 points", FacetedBallMill(197), 5.0, 1832.6},
    };
    for (const auto& [name, tool, depth, removed] : cases)
    {
        SCOPED_TRACE(name);
        StockScene scene;
        scene.Set(HostTools{tool});
        scene.Set(Slot(depth));
        scene.Set(Plain());
        scene.CutTo(1.0);

        const ReturnedMesh surface = scene.Surface();
        EXPECT_NEAR(kBlockVolume - surface.Volume(), removed, 0.01 * removed);
        EXPECT_TRUE(surface.IsClosed());

        const StockVolumeResult initial = OSV_GetInitialStockVolume(scene.view);
        EXPECT_TRUE(initial.valid);
        EXPECT_NEAR(initial.volume, kBlockVolume, 1e-3 * kBlockVolume);
        // Plain turns the exact model off, so there is no final volume to report, while the
        // initial one is there regardless.
        EXPECT_FALSE(OSV_GetFinalStockVolume(scene.view).valid);
    }
}

/// A straight move of a long ball mill whose axis turns on the way.
struct BallSweep
{
    static constexpr double kRadius = 4.0;
    static constexpr double kLength = 40.0;
    glm::dvec3 from, to;
    // Members are initialised in the order of declaration, so a sweep that names only fromAxis
    // gets the same toAxis and keeps its tilt for the whole move.
    glm::dvec3 fromAxis{0.0, 0.0, 1.0}, toAxis = fromAxis;

    // Signed distance to the mill at one moment, negative inside it. The tip moves linearly and
    // the axis is mixed linearly, then normalized again.
    double DistanceAt(const glm::dvec3& point, double t) const
    {
        const glm::dvec3 axis = glm::normalize(glm::mix(glm::normalize(fromAxis), glm::normalize(toAxis), t));
        const glm::dvec3 fromTip = point - glm::mix(from, to, t);
        // The mill is a capsule: the nearest point of the axis between the ball's centre, 4 above
        // the tip, and the height of 40. A point at the tip projects to 0, is clamped to 4 and
        // gets 4 - 4 = 0. The rounded upper end does no harm, as it stays above the stock in these
        // cases.
        return glm::length(fromTip - std::clamp(glm::dot(fromTip, axis), kRadius, kLength) * axis) - kRadius;
    }

    // Takes the smallest distance over 301 poses, so it can only come out too large, never too
    // small. The oblique move is about 45.3 long, which puts the poses 0.15 apart and leaves an
    // error of roughly 0.0007 between two of them for a ball of radius 4.
    double Distance(const glm::dvec3& point) const
    {
        constexpr int kPoses = 300;
        double nearest = HUGE_VAL;
        for (int pose = 0; pose <= kPoses; ++pose)
            nearest = std::min(nearest, DistanceAt(point, static_cast<double>(pose) / kPoses));
        return nearest;
    }
};

// Builds the ideal result as a distance function, stock minus sweep, and asks how many of the
// mesh's vertices lie near its zero surface. The cases vary the tool's axis and the kind and
// placement of the stock.
TEST(StockCut, VerticesLieOnTheSweptSurface)
{
    using Distance = std::function<double(const glm::dvec3&)>;
    const Distance block = [](const glm::dvec3& p) { return DistanceToBox(p, kBlockMin, kBlockMax); };

    HostStockDefinition rotated = Plain();
    rotated.stockPlacement = {.mode = PlacementMode::AnglesAndPosition, .angles = {0.0f, 10.0f, 0.0f}};
    rotated.setupPlacement = {.mode = PlacementMode::AnglesAndPosition, .position = {2, 1, 0}, .angles = {30, 0, 0}};
    // Takes a world point back into the block's own frame, where the distance to an unrotated box
    // applies. The setup placement is the outer one: the stock turns by 10 degrees about x, then
    // by 30 about z, and then moves. Nothing is scaled, so distances stay true.
    const glm::dmat4 toRotated = glm::inverse(
        glm::rotate(glm::rotate(glm::translate(glm::dmat4(1.0), {2.0, 1.0, 0.0}), glm::radians(30.0), {0.0, 0.0, 1.0}),
                    glm::radians(10.0), {1.0, 0.0, 0.0}));

    const glm::vec3 cavityMin(-8.0f, -6.0f, -9.0f), cavityMax(9.0f, 5.0f, -4.0f);
    std::vector<SimTriangle> hollow = BoxTriangles(kBlockMin, kBlockMax);
    std::ranges::copy(BoxTriangles(cavityMin, cavityMax, true), std::back_inserter(hollow));
    // The definition holds a pointer into the hollow vector, which therefore must stay alive and
    // unchanged while the cases run. Two boxes of 12 triangles each make the 24.
    const HostStockDefinition mesh =
        Plain({.kind = StockKind::Triangles, .quality = 0.0f, .triangles = hollow.data(), .triangleCount = 24});

    const BallSweep oblique{.from = {-22.0, -7.0, -1.0}, .to = {21.0, 6.0, -7.0}};
    const struct
    {
        const char* name;
        HostStockDefinition stock;
        Distance stockDistance;
        // In the turning case the start and end axes lean to opposite sides by the same amount, so
        // the tool stands upright halfway.
        BallSweep sweep;
    } cases[] = {
        {"oblique", Plain(), block, oblique},
        {"tilted", Plain(), block, {.from = oblique.from, .to = oblique.to, .fromAxis = {0.3, -0.4, 1.0}}},
        {"turning axis", Plain(), block, {oblique.from, oblique.to, {0.2, -0.25, 1.0}, {-0.2, 0.25, 1.0}}},
        {"rotated stock", rotated, [&](const glm::dvec3& p) { return block(toRotated * glm::dvec4(p, 1.0)); }, oblique},
        {"tube", Plain(BarStock(18.0f, -12.0f, 0.0f, 9.0f)),
         [](const glm::dvec3& p)
         { return std::max(std::abs(glm::length(glm::dvec2(p)) - 13.5) - 4.5, std::abs(p.z + 6.0) - 6.0); },
         oblique},
        {"cavity", mesh,
         [&](const glm::dvec3& p) { return std::max(block(p), -DistanceToBox(p, cavityMin, cavityMax)); }, oblique},
    };
    for (const auto& [name, stock, stockDistance, sweep] : cases)
    {
        SCOPED_TRACE(name);
        // The hint takes no view, so it is set just around the construction of the scene and
        // cleared at once, which keeps it from the scenes of other tests.
        OSV_Hint(Hint::ToolAxisIsDirection, true);
        StockScene scene;
        OSV_Hint(Hint::ToolAxisIsDirection, false);
        ToolpathBuilder path;
        path.Axis(glm::normalize(sweep.fromAxis)).Tool("T1", sweep.from);
        path.Axis(glm::normalize(sweep.toAxis)).Feed(sweep.to);
        scene.Set(HostTools{BallMill(BallSweep::kRadius, BallSweep::kLength)});
        scene.Set(path);
        scene.Set(stock);
        scene.CutTo(1.0);

        const ReturnedMesh surface = scene.Surface();
        // The larger of the two distances is the intersection of the stock with the outside of the
        // sweep. A point inside the stock but 1 deep in the sweep gets +1, so it counts as
        // removed.
        const Distance cut = [&](const glm::dvec3& p) { return std::max(stockDistance(p), -sweep.Distance(p)); };
        const double cell = scene.CellSize();
        EXPECT_GE(surface.ShareWithin(cut, cell / 32.0), 0.999) << "only grazing lines may be further off";
        EXPECT_EQ(surface.ShareWithin(cut, cell), 1.0);
        EXPECT_TRUE(surface.IsClosed());
        EXPECT_GT(surface.Volume(), 0.0);
    }
}

// Reaches the same positions forwards, backwards and along different paths, and expects the same
// mesh each time. Going back has to restore material, so the result must not depend on what was
// cut before.
TEST(StockCut, TheStockDependsOnlyOnThePosition)
{
    StockScene scene;
    scene.Set(HostTools{BallMill(5, 30)});
    scene.Set(Slot(4.0));
    scene.Set(Plain());
    const ReturnedMesh uncut = scene.Surface();
    EXPECT_NEAR(uncut.Volume(), kBlockVolume, 1e-3 * kBlockVolume);

    scene.CutTo(0.5);
    const ReturnedMesh half = scene.Surface();
    scene.CutTo(1.0);
    const ReturnedMesh end = scene.Surface();
    EXPECT_LT(end.Volume(), half.Volume());

    scene.CutTo(0.5);
    EXPECT_TRUE(scene.Surface().HasSameGeometry(half));
    scene.CutTo(0.0);
    EXPECT_TRUE(scene.Surface().HasSameGeometry(uncut));
    scene.CutTo(1.0);
    EXPECT_TRUE(scene.Surface().HasSameGeometry(end));

    // The second pass runs through air that the first one left, so it must not move a single
    // vertex.
    ToolpathBuilder twice = Slot(4.0);
    twice.Jump({-20.0, 0.0, -4.0}).Feed({20.0, 0.0, -4.0});
    scene.Set(twice);
    scene.CutTo(1.0);
    EXPECT_TRUE(scene.Surface().HasSameGeometry(end));

    // Other end points round differently, so a crossing may land on the next of its 128 steps.
    scene.Set(Slot(4.0, 100));
    scene.CutTo(1.0);
    const ReturnedMesh inPieces = scene.Surface();
    // An assertion, since the loop below pairs the vertices of both meshes by index, which means
    // nothing if the triangles differ.
    ASSERT_EQ(inPieces.triangles, end.triangles);
    double largestShift = 0.0;
    for (size_t i = 0; i < end.vertices.size(); ++i)
        largestShift = std::max(largestShift, glm::distance(inPieces.vertices[i], end.vertices[i]));
    EXPECT_LT(largestShift, scene.CellSize() / 127.0);
}

TEST(StockCut, HalfwayAlongAMoveTheSlotEndsThere)
{
    StockScene scene;
    ToolpathBuilder path;
    // Both feeds are 40 long, so the first one ends at half of the job and a quarter is its
    // middle, x = 0.
    path.Tool("T1", {-20.0, 0.0, -5.0}).Feed({20.0, 0.0, -5.0}).Tool("T2", {0.0, 0.0, -10.0}).Feed({0.0, 0.0, 30.0});
    scene.Set(HostTools{FlatMill(5, 30), FlatMill(9, 30).Id("T2").Number(2)});
    scene.Set(path);
    scene.Set(Plain());

    scene.CutTo(0.25);
    // Half of the move leaves out 20 * 10 * 5 = 1000 of the slot, while both round ends are there
    // already.
    EXPECT_NEAR(kBlockVolume - scene.Surface().Volume(), kFlatSlotVolume - 1000.0, 15.0);
    // Just short of the tool change. T2 starts at z = -10 with radius 9, so a cut that ran ahead
    // would remove far more than the tolerance of 24.
    scene.CutTo(0.499999);
    EXPECT_NEAR(kBlockVolume - scene.Surface().Volume(), kFlatSlotVolume, 24.0) << "the next tool has not begun";
}

TEST(StockCut, ACutOfMoreUnitsThanOneDispatchTakesIsWhole)
{
    // Each of these moves is a dozen work units or more, and only the last ones reach the end of the slot.
    StockScene scene;
    scene.Set(HostTools{FlatMill(5, 30)});
    // Each piece is 40 / 8000 = 0.005 long.
    scene.Set(Slot(5.0, 8000));
    scene.Set(Plain());
    scene.CutTo(1.0);
    EXPECT_NEAR(kBlockVolume - scene.Surface().Volume(), kFlatSlotVolume, 0.01 * kFlatSlotVolume);
}

TEST(StockCut, AToolThatDoesNotSpinCutsAlongItsAxisWhereverItsSidePoints)
{
    // The slot of a flat mill that the host holds still, its x axis turned about its own axis to that angle from
    // world y. At one radian the angle, as a float, is exactly 1, as the side factor of a spinning tool is.
    std::optional<ReturnedMesh> first;
    for (const double fromY : {1.0, 2.0})
    {
        SCOPED_TRACE(fromY);
        ToolpathBuilder path = Slot(5.0);
        std::ranges::fill(path.flags, MoveFlag::Oriented);
        const double s = std::sin(fromY), c = std::cos(fromY);
        // The columns are the tool's x, y and z axes: x is (s, c, 0), z stays upright. As s and c
        // are the sine and cosine of one angle, the matrix is a pure rotation.
        path.orientations = {{.m = {s, c, 0, -c, s, 0, 0, 0, 1}}};

        StockScene scene;
        scene.Set(HostTools{FlatMill(5, 30)});
        scene.Set(path);
        scene.Set(Plain());
        scene.CutTo(1.0);
        const ReturnedMesh surface = scene.Surface();
        EXPECT_NEAR(kBlockVolume - surface.Volume(), kFlatSlotVolume, 0.01 * kFlatSlotVolume);
        if (first)
        {
            EXPECT_TRUE(surface.HasSameGeometry(*first)) << "a revolved tool is the same whichever way its side points";
        }
        first = surface;
    }
}

TEST(StockCut, ElementCodesFollowTheRemovalSettings)
{
    // 255 is this test's own mark for a segment that must not cut. The other two are values
    // expected in the vertex flags, beside 0 for the untouched block.
    constexpr uint8_t kNothing = 255, kHighlight = 1, kPlainCut = 2;
    const struct
    {
        uint32_t code;
        StockRemovalSettings settings;
        uint8_t colour;
    } cases[] = {
        {0, {}, kHighlight},
        {0, {.applyRapidMoves = false}, kNothing},
        {1, {.applyRapidMoves = false, .stoppedSpindleMode = StoppedSpindleMode::Ignore}, kPlainCut},
        {2, {}, kNothing},
        {3, {}, kPlainCut},
        {3, {.stoppedSpindleMode = StoppedSpindleMode::Ignore}, kNothing},
        {3, {.stoppedSpindleMode = StoppedSpindleMode::CutAndHighlight}, kHighlight},
        {4, {}, kNothing},
    };

    StockScene scene;
    scene.Set(Plain());
    HostTool tool = FlatMill(5, 30);
    // A copy, because the settings are changed for each case.
    for (auto [code, settings, colour] : cases)
    {
        SCOPED_TRACE(testing::Message() << "code " << code << ", colour " << int{colour});
        settings.initialBlockDistinct = true;
        OSV_SetStockRemovalSettings(scene.view, settings);
        // The scene is shared by the cases, so the stock is made whole again first. Its report has
        // to be taken here, or the wait after the cut would end on it too early.
        OSV_InvalidateStock(scene.view);
        ASSERT_TRUE(scene.events.WaitFor(ListenerCode::StockFinished));

        const CutSegment segment{.start = {-20, 0, -5}, .end = {20, 0, -5}, .elementCode = code};
        EXPECT_EQ(OSV_CutStock(scene.view, {&segment, 1}, &tool.Entry()), 0);
        ASSERT_TRUE(scene.events.WaitFor(ListenerCode::StockFinished));

        const ReturnedMesh surface = scene.Surface();
        EXPECT_NEAR(kBlockVolume - surface.Volume(), colour == kNothing ? 0.0 : kFlatSlotVolume, 24.0);
        const std::set<uint8_t> expected = colour == kNothing ? std::set<uint8_t>{0} : std::set<uint8_t>{0, colour};
        EXPECT_EQ(std::set(surface.flags.begin(), surface.flags.end()), expected);
    }
}

TEST(StockCut, HostCutsAddUpAndSurviveRefinement)
{
    StockScene scene;
    scene.Set(BoxStock(kBlockMin, kBlockMax));
    HostTool tool = FlatMill(5, 30);
    // The halves meet at x = 0, where their round ends overlap, so together they remove what one
    // slot of 40 does.
    const CutSegment halves[] = {{.start = {-20, 0, -5}, .end = {0, 0, -5}}, {.start = {0, 0, -5}, .end = {20, 0, -5}}};
    for (const CutSegment& half : halves)
        OSV_CutStock(scene.view, {&half, 1}, &tool.Entry());
    OSV_CutStock(scene.view, {}, &tool.Entry());

    // Each report may cover several cuts, so there may be fewer than three.
    ASSERT_TRUE(scene.events.WaitFor(ListenerCode::StockFinished));
    // The first report may come before the second half is cut, so the volume is polled until both
    // are in.
    ASSERT_TRUE(Eventually([&] { return std::abs(kBlockVolume - scene.Surface().Volume() - kFlatSlotVolume) < 24.0; }));
    const ReturnedMesh refined = scene.Refined();
    EXPECT_NEAR(kBlockVolume - refined.Volume(), kFlatSlotVolume, 24.0);
    EXPECT_TRUE(refined.IsClosed());
    EXPECT_LT(refined.triangles.size(), scene.Surface().triangles.size() / 2);
    EXPECT_EQ(scene.events.Values(ListenerCode::StockMeshProgress),
              (std::vector<int32_t>{10, 20, 30, 40, 50, 70, 75, 85, 90, 95, 100}));
}

// A host's cut is made beside the toolpath, which stays: the playback that follows cuts the toolpath's slot, and both
// slots are in the stock.
TEST(StockCut, AHostCutKeepsTheToolpathThatThePlaybackCuts)
{
    StockScene scene;
    HostTool tool = FlatMill(5, 30);
    scene.Set(HostTools{tool});
    scene.Set(Slot(5.0));
    scene.Set(Plain(BoxStock({-30, -30, -12}, {30, 30, 0})));
    // The host's slot spans y = 15 to 25 and the toolpath's y = -5 to 5. They do not overlap, so
    // their volumes simply add up.
    const CutSegment beside{.start = {-20, 20, -5}, .end = {20, 20, -5}};
    ASSERT_EQ(OSV_CutStock(scene.view, {&beside, 1}, &tool.Entry()), 0);
    scene.CutTo(1.0);

    const double removed = 60.0 * 60.0 * 12.0 - scene.Surface().Volume();
    EXPECT_NEAR(removed, 2.0 * kFlatSlotVolume, 0.01 * 2.0 * kFlatSlotVolume) << "the host's slot and the toolpath's";
}

TEST(StockCut, ToolsAndOperationsColourTheirCuts)
{
    // Three separate plunges, 20 apart. T2 makes the first two and T1 the third, so colouring by
    // tool and by operation must give different results.
    ToolpathBuilder path;
    path.Tool("T2", {-20.0, 0.0, 5.0}).Feed({-20.0, 0.0, -5.0}).EndOperation(1);
    path.Jump({0.0, 0.0, 5.0}).Feed({0.0, 0.0, -5.0}).EndOperation(2);
    path.Tool("T1", {20.0, 0.0, 5.0}).Feed({20.0, 0.0, -5.0}).EndOperation(3);

    StockScene scene;
    scene.Set(HostTools{FlatMill(4, 30), FlatMill(5, 30).Id("T2").Number(2)});
    scene.Set(path);
    scene.Set(Plain());
    const auto floorColours = [&]
    {
        const ReturnedMesh surface = scene.Surface();
        std::vector<std::set<int>> colours(3);
        // Sorts the vertices near the floors at z = -5 by hole: x = -20, 0 and 20 give 0.5, 1.5
        // and 2.5, hence 0, 1 and 2. The limit on x keeps the index in range and leaves out the
        // block's sides at x = -30 and 30, which would add the uncut colour.
        for (size_t i = 0; i < surface.vertices.size(); ++i)
            if (const glm::dvec3& p = surface.vertices[i];
                std::abs(p.z + 5.0) < 0.1 && std::abs(p.y) < 1 && std::abs(p.x) < 27)
                colours[static_cast<size_t>((p.x + 30.0) / 20.0)].insert(surface.flags[i]);
        return colours;
    };

    OSV_SetStockRemovalSettings(scene.view, {.colorByTool = true});
    scene.CutTo(1.0);
    // Colours start at 2 and follow the order in which the path uses the tools: T2 gets 2 although
    // T1 is first in the list.
    EXPECT_EQ(floorColours(), (std::vector<std::set<int>>{{2}, {2}, {3}}));

    OSV_SetStockRemovalSettings(scene.view, {.colorByOperation = true});
    // The position has not changed, so the cut is asked for explicitly to get the new colours.
    OSV_RecalculateStock(scene.view);
    ASSERT_TRUE(scene.events.WaitFor(ListenerCode::StockFinished));
    EXPECT_EQ(floorColours(), (std::vector<std::set<int>>{{2}, {3}, {4}}));
}

} // namespace
} // namespace Testing
