// The exact stock model as a host gets it, judged by analytic surfaces and closed-form volumes.

#include "tests/support/AnalyticStock.h"
#include "tests/support/StockScene.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <limits>
#include <numbers>
#include <set>
#include <span>

namespace Testing
{
namespace
{

using Analytic::CutStock;
using Analytic::EndMill;
using std::numbers::pi;
using Path = std::vector<glm::dvec3>;

// The top face is z = 0 and x and y are centred, so a path point at z = 5 hangs clear of the stock
// and a negative z is a depth of cut.
constexpr glm::vec3 kBlockMin{-30.0f, -12.0f, -12.0f};
constexpr glm::vec3 kBlockMax{30.0f, 12.0f, 0.0f};
// Written out from the corners above, 60 x 24 x 12 = 17280, so it has to change whenever they do.
constexpr double kBlockVolume = 60.0 * 24.0 * 12.0;
// A solid gives a signed distance, negative inside. Hence max(a, -b) is a with b taken away, the
// form in which the tests below build their expected solids.
const Analytic::Solid kBlock = Analytic::Box(kBlockMin, kBlockMax);
// A plunge at x = -20 to a depth of 5, then one straight pass to x = 20.
const Path kSlot{{-20, 0, 5}, {-20, 0, -5}, {20, 0, -5}};

// The first point is only where the tool starts; each later one becomes a feed. The list must not
// be empty, because its front is read unconditionally.
ToolpathBuilder Through(const Path& points, const glm::dvec3& axis = {0, 0, 1})
{
    ToolpathBuilder path;
    path.Axis(axis).Tool("T1", points.front());
    for (size_t i = 1; i < points.size(); ++i)
        path.Feed(points[i]);
    return path;
}

/// A scene that takes tool axes as directions, and builds the exact model only when asked to.
struct ExactScene : StockScene
{
    // The comma expression sets the hint before the base class is constructed, which the
    // constructor's body would be too late to do. The body then clears it, so that scenes made
    // later don't inherit it.
    explicit ExactScene(Placement placement = Placement::Hidden)
        : StockScene((OSV_Hint(Hint::ToolAxisIsDirection, true), placement), 1000, 750)
    {
        OSV_Hint(Hint::ToolAxisIsDirection, false);
        OSV_SetStockRemovalSettings(view, {.gridSurfaceOnly = placement == Placement::Hidden});
    }

    // The default stock has the same corners as kBlock, so expected solids built from kBlock fit
    // it. Cutting comes last, once the tools, path and stock are set; 1.0 is the end of the path.
    void Cut(const HostTool& tool, const ToolpathBuilder& path,
             const HostStockDefinition& stock = BoxStock(kBlockMin, kBlockMax))
    {
        Set(HostTools{tool});
        Set(path);
        Set(stock);
        CutTo(1.0);
    }
};

// Finds the unsigned distance by trying every triangle: its three edges, and its plane where the
// point lies over the face. A mesh without triangles gives infinity, which fails any upper bound.
double DistanceToMesh(const glm::dvec3& point, const ReturnedMesh& mesh)
{
    double least = INFINITY;
    for (const auto& corners : mesh.triangles)
    {
        // The remainder wraps corner 3 round to corner 0, which closes the third edge.
        const auto corner = [&](int k) { return mesh.vertices[corners[k % 3]]; };
        // A triangle without area has no normal: the result is NaN, the comparisons below are then
        // false, and only its edges count.
        const glm::dvec3 normal = glm::normalize(glm::cross(corner(1) - corner(0), corner(2) - corner(0)));
        bool overFace = true;
        for (int k = 0; k < 3; ++k)
        {
            const glm::dvec3 edge = corner(k + 1) - corner(k), offset = point - corner(k);
            // The point's height over the plane drops out of this product, so it tests the point's
            // projection. The normal comes from the same corner order as the edges, so either
            // winding works.
            overFace = overFace && glm::dot(glm::cross(edge, offset), normal) >= 0.0;
            // Clamping keeps the nearest point on the edge itself. For an edge (4, 0, 0) and an
            // offset (6, 3, 0) the share is 24 / 16 = 1.5, clamped to 1, which leaves (2, 3, 0)
            // and a distance of about 3.61.
            least = std::min(
                least,
                glm::length(offset - std::clamp(glm::dot(offset, edge) / glm::dot(edge, edge), 0.0, 1.0) * edge));
        }
        // Away from the face the foot of the perpendicular misses the triangle, and the plane's
        // distance would come out too small.
        if (overFace)
            least = std::min(least, std::abs(glm::dot(point - corner(0), normal)));
    }
    return least;
}

TEST(ExactModel, VerticesLieOnTheTrueSurface)
{
    const HostStockDefinition block = BoxStock(kBlockMin, kBlockMax);
    HostStockDefinition rotated = block;
    rotated.setupPlacement = {.mode = PlacementMode::AnglesAndPosition, .position = {2, 1, 0}, .angles = {30, 0, 0}};
    // The same placement as the host's position and angles, as a matrix: a point is turned by 30
    // degrees about z first and shifted afterwards.
    const glm::dmat4 placement =
        glm::rotate(glm::translate(glm::dmat4(1.0), {2.0, 1.0, 0.0}), glm::radians(30.0), {0.0, 0.0, 1.0});

    // The cavity lies wholly inside the block. Halfway along the ramp below, the tip is at (-0.5,
    // -0.5, -3), level with the cavity's roof, so the cut breaks into it.
    const glm::vec3 cavityMin(-8.0f, -6.0f, -9.0f), cavityMax(9.0f, 5.0f, -3.0f);
    std::vector<SimTriangle> hollow = BoxTriangles(kBlockMin, kBlockMax);
    std::ranges::copy(BoxTriangles(cavityMin, cavityMax, true), std::back_inserter(hollow));
    // The definition points into `hollow`, which must stay alive and unchanged until the last case
    // is cut. The count is 12 triangles for each of the two boxes.
    const HostStockDefinition mesh{
        .kind = StockKind::Triangles, .quality = 0.0f, .triangles = hollow.data(), .triangleCount = 24};
    const Analytic::Solid hollowBlock = [cavity = Analytic::Box(cavityMin, cavityMax)](const glm::dvec3& p)
    { return std::max(kBlock(p), -cavity(p)); };

    const Path ramp{{-22, -7, 1}, {21, 6, -7}};
    // The passes start and end at x = 35 or -35, where a ball of radius 4 clears the block's end
    // at 30. The link between them at x = 35 therefore cuts nothing.
    const Path crossing{{-35, -9, -4}, {35, 9, -4}, {35, -9, -6}, {-35, 9, -6}};
    // Already of unit length: 0.1296 + 0.2304 + 0.64 = 1.
    const glm::dvec3 tilt{0.36, 0.48, 0.8};
    // The second number is the corner radius: 0 for a flat end, the full radius for a ball, and
    // between them for a bull nose.
    const Analytic::Cutter flat{EndMill(5, 0, 30)}, ball{EndMill(4, 4, 30)}, bullNose{EndMill(5, 2, 30)};

    // A whole turn of radius 7 with a cutter of radius 3.
    ToolpathBuilder circle = Through({{7, 0, 5}, {7, 0, -5}});
    circle.Arc({-7, 0, -5}, {0, 0, -5}, false).Arc({7, 0, -5}, {0, 0, -5}, false);
    // The groove runs from radius 7 - 3 = 4 to 7 + 3 = 10. Its height of 9 only has to pass the
    // block's top, and the plunge at (7, 0) lies within the ring.
    const Analytic::Solid grooved = [groove = Analytic::Tube(10, 4, -5, 9)](const glm::dvec3& p)
    { return std::max(kBlock(p), -groove(p)); };

    // Half a turn of a helix, and the line of its tip in chords much finer than the toolpath's.
    const ToolpathBuilder helix = Through({{7, 0, 5}, {7, 0, -2}}).Arc({-7, 0, -7}, {0, 0, -2}, false);
    // Step 0 lands on (7, 0, -2), so the first chord is the plunge. With 128 chords to the half
    // turn, a chord strays from the circle by only about 0.0005.
    Path helixPoints{{7, 0, 5}};
    for (int step = 0; step <= 128; ++step)
        helixPoints.push_back(
            {7.0 * std::cos(step * pi / 128), 7.0 * std::sin(step * pi / 128), -2.0 - 5.0 * step / 128});

    // Each row pairs what the host is given with a solid worked out apart from it. The undercut
    // needs two cutters, a head 2 high and a thinner neck above it. BarStock takes its inner
    // radius last, whereas Tube takes it second.
    const struct
    {
        const char* name;
        HostTool tool;
        ToolpathBuilder path;
        HostStockDefinition stock;
        Analytic::Solid expected;
    } cases[] = {
        {"a single sweep, ramping", FlatMill(5, 30), Through(ramp), block, CutStock(kBlock).Cut(flat, ramp)},
        {"crossing passes", BallMill(4, 30), Through(crossing), block, CutStock(kBlock).Cut(ball, crossing)},
        {"arcs", FlatMill(3, 30), circle, block, grooved},
        {"helix", BallMill(4, 30), helix, block, CutStock(kBlock).Cut(ball, helixPoints)},
        {"undercut", TSlotMill(5, 2, 2, 30), Through(kSlot), block,
         CutStock(kBlock).Cut({EndMill(5, 0, 2), EndMill(2, 0, 30)}, kSlot)},
        {"tilted, in a rotated box", BullNoseMill(5, 2, 30), Through(kSlot, tilt), rotated,
         CutStock(Analytic::Box(kBlockMin, kBlockMax, placement)).Cut(bullNose, kSlot, tilt)},
        {"tube", BallMill(4, 30), Through(ramp), BarStock(18, -12, 0, 9),
         CutStock(Analytic::Tube(18, 9, -12, 0)).Cut(ball, ramp)},
        {"mesh with a cavity", FlatMill(5, 30), Through(ramp), mesh, CutStock(hollowBlock).Cut(flat, ramp)},
    };
    for (const auto& [name, tool, path, stock, expected] : cases)
    {
        SCOPED_TRACE(name);
        ExactScene scene;
        scene.Cut(tool, path, stock);
        const ReturnedMesh model = scene.Refined();
        const double cell = scene.CellSize();
        // Tolerances are shares of the grid cell, so they scale with each stock. One vertex in a
        // hundred may miss the tight bound, but none may be off by more than half a cell.
        EXPECT_GE(model.ShareWithin(expected, cell / 50.0), 0.99);
        EXPECT_EQ(model.ShareWithin(expected, cell / 2.0), 1.0);
        EXPECT_TRUE(model.IsClosed());
        EXPECT_NEAR(model.Volume(), scene.Surface().Volume(), 0.01 * model.Volume());
    }
}

TEST(ExactModel, AnExtrudedCutterRemovesItsWholePrism)
{
    // A block of 4 x 6, extruded from 0 to 1.5 along the tool frame's y, which is axis x side: here +y. On these moves
    // its sweep is a box.
    const HostTool block = HostTool().WithExtruded(
        ToolPart::Cutter, {Line(-2, 0), Line(2, 0), Line(2, 6), Line(-2, 6), Line(-2, 0)}, 0, 1.5);
    // The box removed is the profile carried along the move. Sideways, x runs from -25 - 2 to 25 +
    // 2, y from 1 to 1 + 1.5, and z from -6 to -6 + 6. The plunge's box stops at 0, since there is
    // no stock above.
    const struct
    {
        const char* name;
        Path path;
        glm::dvec3 removedMin;
        glm::dvec3 removedMax;
    } cases[] = {
        {"sideways in its plane", {{-25, 1, -6}, {25, 1, -6}}, {-27, 1, -6}, {27, 2.5, 0}},
        {"down in its plane", {{3, 1, 5}, {3, 1, -7}}, {1, 1, -7}, {5, 2.5, 0}},
        {"across its plane", {{3, -25, -6}, {3, 25, -6}}, {1, -25, -6}, {5, 26.5, 0}},
    };
    for (const auto& [name, path, removedMin, removedMax] : cases)
    {
        SCOPED_TRACE(name);
        ExactScene scene;
        scene.Cut(block, Through(path));
        const ReturnedMesh model = scene.Refined();
        // Each question for the cell size makes the view gather the whole grid again: ask once.
        const double cell = scene.CellSize();
        const Analytic::Solid removed = Analytic::Box(removedMin, removedMax);
        const Analytic::Solid expected = [&](const glm::dvec3& p) { return std::max(kBlock(p), -removed(p)); };
        EXPECT_GE(model.ShareWithin(expected, cell / 50.0), 0.99);

        // Most of the model is the untouched block; the walls of the cut are judged on their own.
        size_t onCut = 0, onSurface = 0;
        // Keeps vertices near the removed box but more than a cell deep in the block, which leaves
        // out the outer faces and the rims where the cut meets them.
        for (const glm::dvec3& vertex : model.vertices)
            if (std::abs(removed(vertex)) < cell && kBlock(vertex) < -cell)
            {
                ++onCut;
                onSurface += std::abs(expected(vertex)) <= cell / 50.0;
            }
        // Ensures that the share below rests on a fair number of vertices.
        EXPECT_GT(onCut, 100u);
        EXPECT_GE(static_cast<double>(onSurface) / static_cast<double>(onCut), 0.99);
        EXPECT_EQ(model.ShareWithin(expected, cell / 2.0), 1.0);
        EXPECT_TRUE(model.IsClosed());

        // Clips the removed box to the block. The move across spans y from -25 to 26.5, of which
        // 24 lies in the block, so it removes 4 x 24 x 6 = 576.
        const glm::dvec3 inBlock = glm::dvec3(glm::min(glm::vec3(removedMax), kBlockMax)) -
                                   glm::dvec3(glm::max(glm::vec3(removedMin), kBlockMin));
        const double removedVolume = inBlock.x * inBlock.y * inBlock.z;
        // The refined model cuts across every crease, of the block and of the pocket, no farther than a tenth of a
        // cell from it.
        const glm::dvec3 blockSize = glm::dvec3(kBlockMax - kBlockMin);
        // A box has four edges along each axis. For the sideways move that makes 4 x (54 + 1.5 + 6
        // + 60 + 24 + 12) = 630, which times the square of a tenth of a cell bounds the volume
        // lost.
        const double creases = 4.0 * (inBlock.x + inBlock.y + inBlock.z + blockSize.x + blockSize.y + blockSize.z);
        EXPECT_NEAR(kBlockVolume - model.Volume(), removedVolume, creases * std::pow(cell / 10.0, 2)) << name;
    }
}

TEST(ExactModel, RefinementRestoresTheEdgesOfASlot)
{
    ExactScene scene;
    scene.Cut(FlatMill(5, 30), Through(kSlot));
    const double cell = scene.CellSize();

    // Around the rim and the floor of the slot, and the corners of the block.
    Path creases{kBlockMin, kBlockMax};
    // Samples the rim at z = 0 and the floor at z = -5. For each s there is a point on both
    // straight sides and one on both round ends; s = 0 gives (25, 0), the tip of the end.
    for (const double z : {0.0, -5.0})
        for (double s = -1.0; s < 1.0; s += 0.071)
            for (const double side : {-1.0, 1.0})
                creases.insert(creases.end(),
                               {{20.0 * s, 5.0 * side, z},
                                {side * (20.0 + 5.0 * std::cos(s * pi / 2)), 5.0 * std::sin(s * pi / 2), z}});
    // The setting stays on the view after the call, so the order of the calls below matters.
    const auto modelWith = [&](uint32_t rounds)
    {
        OSV_SetStockEnhanceSettings(scene.view, {.refinementRounds = rounds});
        return scene.Refined();
    };
    const auto worstCrease = [&](const ReturnedMesh& model)
    {
        double worst = 0.0;
        for (const glm::dvec3& point : creases)
            worst = std::max(worst, DistanceToMesh(point, model));
        return worst;
    };

    const double unrefined = worstCrease(modelWith(0));
    const ReturnedMesh model = modelWith(3);
    // The second bound compares with the model of no rounds, so a grid that happened to be fine
    // enough can't pass in place of the refinement.
    EXPECT_LT(worstCrease(model), std::min(cell / 10.0, unrefined / 4.0));

    // Depth times plan area: a 40 x 10 rectangle and two half discs of radius 5, about 2393 in
    // all.
    const double removed = 5.0 * (400.0 + 25.0 * pi);
    EXPECT_NEAR(kBlockVolume - model.Volume(), removed, 0.005 * removed);
    EXPECT_LT(2 * model.triangles.size(), scene.Surface().triangles.size());
}

TEST(ExactModel, MoreThanSixteenRoundsRefineAsSixteenDo)
{
    // Without a limit, every round asked for would go on splitting edges that no float tells apart.
    ExactScene scene;
    HostStockDefinition stock = BoxStock({-20, -10, -10}, {20, 10, 0});
    // The first model takes its rounds from the stock, the later ones from the view's setting, so
    // the limit is tested by both routes.
    stock.refinementRounds = std::numeric_limits<int32_t>::max();
    scene.Cut(FlatMill(3, 20), Through({{-15, 0, 5}, {-15, 0, -3}, {15, 0, -3}}), stock);
    const ReturnedMesh endless = scene.Refined();

    const auto modelWith = [&](uint32_t rounds)
    {
        OSV_SetStockEnhanceSettings(scene.view, {.refinementRounds = rounds});
        return scene.Refined();
    };
    const ReturnedMesh sixteen = modelWith(16);
    EXPECT_TRUE(endless.HasSameGeometry(sixteen));
    EXPECT_TRUE(modelWith(std::numeric_limits<uint32_t>::max()).HasSameGeometry(sixteen));
    // If the setting were ignored, the equalities above would hold as well; this one would not.
    EXPECT_FALSE(modelWith(2).HasSameGeometry(sixteen)) << "the rounds make a difference";
}

TEST(ExactModel, HalfwayAlongAMoveTheSlotEndsThere)
{
    ExactScene scene;
    scene.Cut(FlatMill(5, 30), Through({{-20, 0, -5}, {20, 0, -5}}));
    // The path has already been cut to its end, so going to 0.5 must also bring back the material
    // of the second half.
    scene.CutTo(0.5);
    // Half of the single 40 long move ends at x = 0.
    const CutStock expected = CutStock(kBlock).Cut({EndMill(5, 0, 30)}, {{-20, 0, -5}, {0, 0, -5}});
    const ReturnedMesh model = scene.Refined();
    EXPECT_EQ(model.ShareWithin(expected, scene.CellSize() / 500.0), 1.0);
    // The cutter's radius carries the slot 5 beyond the tip, so this point lies on the rim at its
    // very end.
    EXPECT_LT(DistanceToMesh({5, 0, 0}, model), scene.CellSize() / 10.0);
}

TEST(ExactModel, TwoToolsColourTheirOwnCuts)
{
    ToolpathBuilder path = Through({{-15, 0, 5}, {-15, 0, -5}});
    // The holes span x from -20 to -10 and from 9 to 21, so the sign of x tells which tool made a
    // triangle.
    path.Tool("T2", {15, 0, 5}).Feed({15, 0, -5});
    ExactScene scene;
    scene.Set(HostTools{FlatMill(5, 30), FlatMill(6, 30).Id("T2").Number(2)});
    scene.Set(path);
    scene.Set(BoxStock(kBlockMin, kBlockMax));
    OSV_SetStockRemovalSettings(scene.view, {.initialBlockDistinct = true, .colorByTool = true});
    scene.CutTo(1.0);
    // The mesh returned is not needed; the call has the exact model made before its triangles are
    // read with their flags.
    scene.Refined();

    // The flag of an exact triangle is the red of its colour.
    std::set<int> uncut, first, second;
    const StockMeshResult result = OSV_GetRefinedMesh(scene.view, nullptr);
    for (const SimTriangle& triangle : std::span(result.triangles, result.count))
    {
        glm::dvec3 centre(0.0);
        for (const auto& [x, y, z] : triangle.corners)
            centre += glm::dvec3(x, y, z) / 3.0;
        // A triangle centred deeper than 0.1 in the block can only be a wall or floor of a hole.
        // Of the others, those beyond y = 6.1 clear the larger radius of 6 and count as uncut; the
        // rest, near the rims, are passed over.
        if (kBlock(centre) < -0.1)
            (centre.x < 0.0 ? first : second).insert(triangle.flags[0]);
        else if (std::abs(centre.y) > 6.1)
            uncut.insert(triangle.flags[0]);
    }
    // Each region must have a single colour before the sets can be compared as colours.
    ASSERT_TRUE(uncut.size() == 1 && first.size() == 1 && second.size() == 1);
    EXPECT_TRUE(first != second && first != uncut && second != uncut);
}

TEST(ExactModel, IsWhatTheViewDraws)
{
    // A pocket in two levels with an island, a hole right through, and a row of ball passes.
    ToolpathBuilder path = Through({{-24, -5, 5},
                                    {-24, -5, -3},
                                    {-4, -5, -3},
                                    {-4, 5, -3},
                                    {-24, 5, -3},
                                    {-24, -5, -3},
                                    {-24, -5, -3.2},
                                    {-14, -15, -3.2}});
    // The feed to z = -12 reaches the block's underside, which makes the hole go right through.
    path.Jump({-4, 5, 0}).Feed({-4, 5, -12}).Tool("T2", {6, -16, -1});
    // Each pass crosses the block in y, then steps 2.5 in x and 0.3 down at y = 16 or -16, where a
    // ball of radius 3 is clear of the block's side at 12.
    for (int pass = 0; pass < 8; ++pass)
        path.Feed({6.0 + 2.5 * pass, pass % 2 ? -16 : 16, -1.0 - 0.3 * pass})
            .Feed({8.5 + 2.5 * pass, pass % 2 ? -16 : 16, -1.3 - 0.3 * pass});

    ExactScene scene(Placement::Offscreen);
    OSV_Command(scene.view, Command::ToggleToolpath);
    OSV_Command(scene.view, Command::ToggleTool);
    // Holds the view to the grid's surface, so that the first picture can serve as the baseline.
    OSV_SetStockRemovalSettings(scene.view,
                                {.initialBlockDistinct = true, .colorByTool = true, .gridSurfaceOnly = true});
    scene.Set(HostTools{FlatMill(3, 30), BallMill(3, 30).Id("T2").Number(2)});
    scene.Set(path);
    scene.Set(BoxStock(kBlockMin, kBlockMax));
    scene.CutTo(1.0);

    // The two directions are unit vectors at right angles: 0.8 x -0.6 + 0.6 x 0.8 = 0.
    const HostCameraAxes axes{.up = {0.0, 0.8, 0.6}, .towardsEye = {0.0, -0.6, 0.8}};
    const HostViewPair centre{-2.0, -2.0}, size{36.0, 27.0};
    OSV_SetCamera(scene.view, &axes, &centre, &size);
    const Picture grid = scene.SettledPicture();
    grid.Save("exact-model-off");

    // Leaving out gridSurfaceOnly sets it back to its default, which lets the exact model be
    // drawn.
    OSV_SetStockRemovalSettings(scene.view, {.initialBlockDistinct = true, .colorByTool = true});
    scene.Refined();
    // This wait is the test's only check: the picture must come to differ from the grid's. It also
    // keeps the second save from catching the old surface.
    scene.WaitForPicture([&](const Picture& picture) { return picture != grid; });
    scene.SettledPicture().Save("exact-model-on");
}

} // namespace
} // namespace Testing
