// Workpieces and fixtures, and how they and the stock look.

#include "tests/support/StockScene.h"

#include <gtest/gtest.h>

namespace Testing
{
namespace
{

// The record only points at the triangles, so the vector must outlive every call that is given the
// record. A temporary vector here would leave the pointer dangling.
GeometryRecord Geometry(GeometryKind kind, std::u16string_view id, const std::vector<SimTriangle>& triangles)
{
    GeometryRecord record{.kind = kind, .triangles = triangles.data()};
    record.triangleCount = static_cast<int32_t>(triangles.size());
    // Copies at most 36 characters and adds no terminator; a shorter id ends at the characters
    // that the record's initialisation set to zero.
    id.copy(record.id, 36);
    return record;
}

TEST(Geometries, AreAddedChangedAndRemovedById)
{
    Scene scene;
    const std::vector<SimTriangle> box = BoxTriangles({0, 0, 0}, {1, 1, 1});
    GeometryRecord file{.kind = GeometryKind::Fixture, .meshPath = u"missing.stl"};
    const GeometryRecord bare = Geometry(GeometryKind::Fixture, u"", box);
    // Five records go in and four come out: the part, one for the repeated path, and two for the
    // bare triangles.
    const GeometryRecord records[] = {Geometry(GeometryKind::Workpiece, u"part", box), file, file, bare, bare};
    ASSERT_EQ(OSV_CreateGeometries(scene.view, {records, 5}, false), 0);

    const HostArray<GeometryRecord> listed = OSV_GetGeometries(scene.view);
    ASSERT_EQ(listed.size(), 4u) << "one path is one geometry, but bare triangles are told apart";
    // The record at index 1 came in without an id, so these 36 characters were given to it by the
    // view.
    EXPECT_EQ(std::u16string(listed[1].id).size(), 36u);
    EXPECT_EQ(listed[0].triangles, nullptr);

    GeometryRecord part = OSV_GetGeometry(scene.view, u"part");
    part.hidden = GeometryVisibility::Hidden;
    EXPECT_EQ(OSV_UpdateGeometry(scene.view, part), 0);
    EXPECT_EQ(OSV_GetGeometry(scene.view, u"part").hidden, GeometryVisibility::Hidden);

    OSV_RemoveGeometry(scene.view, u"part");
    EXPECT_EQ(OSV_GetGeometry(scene.view, u"part").kind, GeometryKind::None);
    // The removed id is no longer known, so the update answers 1 and must not bring the part back:
    // three of the four geometries remain.
    EXPECT_EQ(OSV_UpdateGeometry(scene.view, part), 1);
    EXPECT_EQ(OSV_GetGeometries(scene.view).size(), 3u);
}

/// The pixels in which one channel clearly outshines the other two.
Picture::Region Tinted(const Picture& picture, int channel)
{
    // The modulo picks the other two channels, for example 0 and 1 for channel 2. With both at
    // 100, a value of 191 counts and 190 does not. A colour with two equally strong channels, such
    // as magenta, has no tint at all.
    return picture.Find([=](const Rgb& c)
                        { return c[channel] > 90 + std::max(c[(channel + 1) % 3], c[(channel + 2) % 3]); });
}

constexpr int kRed = 0, kGreen = 1, kBlue = 2;

/// The pixels in some shade of the plain stock colour.
Picture::Region StockIn(const Picture& picture)
{
    return picture.Find([](const Rgb& c)
                        { return c[kRed] < 50 && c[kGreen] > 50 && std::abs(c[kGreen] - c[kBlue]) < 5; });
}

// Only green is compared, which follows the stock's shading because its red stays low and its blue
// close to green. The loops run over the size of `a`, so `b` must be at least as large.
int CountUnlikePixels(const Picture& a, const Picture& b)
{
    int count = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            count += std::abs(a.At(x, y)[kGreen] - b.At(x, y)[kGreen]) > 4;
    return count;
}

/// A block with a slot that is 2 deep on the left and 6 deep on the right, and nothing else in the picture.
class StockPicture : public testing::Test
{
protected:
    StockPicture()
    {
        ToolpathBuilder path;
        // The stock's top is at z = 0, so each z is a depth. The path runs 10 beyond the stock at
        // both ends and slopes from 2 to 6 deep between x = -10 and 10.
        path.Tool("T1", {-40.0, 0.0, -2.0}).Feed({-10.0, 0.0, -2.0}).Feed({10.0, 0.0, -6.0}).Feed({40.0, 0.0, -6.0});
        scene.Set(HostTools{FlatMill(8, 30)});
        scene.Set(path);
        for (const Command command : {Command::HideInterface, Command::ToggleTool, Command::ToggleToolpath})
            OSV_Command(scene.view, command);
    }

    void Cut(bool enhance)
    {
        HostStockDefinition stock = BoxStock({-30, -20, -12}, {30, 20, 0});
        stock.enhance = enhance;
        scene.Set(stock);
        scene.CutTo(1.0);
        OSV_SetView(scene.view, StandardView::Top);
    }

    StockScene scene{Placement::Offscreen};
};

TEST_F(StockPicture, CubesAndMeshShowTheSameStock)
{
    OSV_SetStockRemovalSettings(scene.view, {.gridSurfaceOnly = true});
    Cut(false);
    OSV_RotateView(scene.view, 50.0, 25.0);
    const Picture cubes = scene.SettledPicture();
    cubes.Save("stock-cubes");
    const int area = StockIn(cubes).count;
    // Keeps the limits below meaningful, since they are fractions of this area.
    EXPECT_GT(area, cubes.width * cubes.height / 10);

    OSV_SetStockRemovalSettings(scene.view, {});
    // Waits for a picture that differs, as comparing the cubes with themselves would pass without
    // the mesh ever being drawn.
    const Picture mesh = scene.WaitForPicture([&](const Picture& picture) { return picture != cubes; });
    mesh.Save("stock-mesh");
    EXPECT_LT(CountUnlikePixels(cubes, mesh), area / 8) << "they differ along the edges only";

    OSV_Command(scene.view, Command::HideStock);
    scene.WaitForPicture([&](const Picture& picture) { return StockIn(picture).count < area / 100; });
}

TEST_F(StockPicture, PlayingEndsWithThePictureOfAJump)
{
    Cut(true);
    OSV_RotateView(scene.view, 50.0, 25.0);
    scene.Refined();
    const Picture jumped = scene.SettledPicture();
    jumped.Save("stock-exact");

    // Goes back so that playback has the last 40 percent left to cut, from the same camera as the
    // picture of the jump.
    scene.CutTo(0.6);
    OSV_UpdateSpeed(scene.view, 1.0);
    OSV_Command(scene.view, Command::Play);
    ASSERT_TRUE(Eventually([&] { return !OSV_Question(scene.view, Question::Playing); }));
    scene.WaitForPicture([&](const Picture& picture) { return CountUnlikePixels(picture, jumped) < 20; });
}

TEST_F(StockPicture, WithoutAMachineTheToolTipIsWhereTheStockWasCut)
{
    Cut(false);
    // The path is symmetrical about x = 0, so halfway the tip is in the middle of the slope, at x
    // = 0 and z = -4.
    scene.CutTo(0.5);
    OSV_SetView(scene.view, StandardView::Front);
    const Picture picture = scene.SettledPicture();

    picture.Save("stock-tip");
    // The tip's dot is reddish and lets the stock shine through, which the axes in the corner do not.
    const Picture::Region tip = picture.Find([](const Rgb& c) { return c[kGreen] > 70 && c[kRed] > c[kGreen] + 30; });
    constexpr double kDotRadius = 6.0;
    const Picture::Region stock = StockIn(picture);
    // The stock is 60 wide and `right` is itself a stock pixel, hence the 1: columns 100 to 399
    // are 300 pixels, or 5 per millimetre.
    const double pixelsPerMillimetre = (stock.right - stock.left + 1) / 60.0;
    EXPECT_NEAR(tip.CentreX(), stock.CentreX(), 2.0);
    // The dot's centre is found from its lowest row: with `bottom` at 105 it lies at 100. Rows
    // count downwards, so a depth of 4 is added to the stock's top.
    EXPECT_NEAR(tip.bottom + 1 - kDotRadius, stock.top + 4.0 * pixelsPerMillimetre, 2.0);
}

TEST_F(StockPicture, GeometriesAreDrawnWhereTheyArePlaced)
{
    Cut(false);
    const std::vector<SimTriangle> inchCube = BoxTriangles({0, 0, 0}, {0.25f, 0.25f, 0.25f});
    GeometryRecord clamp = Geometry(GeometryKind::Fixture, u"clamp", inchCube);
    clamp.placement = GeometryPlacement::AnglesAndPosition;
    // Position and triangles are both read in inches: the cube covers x from 0.75 to 1, so its
    // centre is at 0.875 inches, or 22.2 mm. It stays within the stock's 30 mm, leaving the edges
    // that give the scale uncovered.
    clamp.units = 1;
    clamp.position[0] = 0.75f;
    clamp.color[kRed] = clamp.color[kBlue] = 1.0f;
    OSV_CreateGeometries(scene.view, {&clamp, 1}, false);

    const Picture picture = scene.SettledPicture();
    const Picture::Region stock = StockIn(picture);
    const double pixelsPerMillimetre = (stock.right - stock.left + 1) / 60.0;
    const Picture::Region magenta =
        picture.Find([](const Rgb& c) { return std::min(c[kRed], c[kBlue]) > c[kGreen] + 150; });
    EXPECT_NEAR(magenta.CentreX(), stock.CentreX() + 0.875 * 25.4 * pixelsPerMillimetre, 3.0);

    // Magenta has as much red as blue and does not count as blue here, so the rise after selecting
    // comes from the selection.
    const int blueBefore = Tinted(picture, kBlue).count;
    OSV_SelectGeometry(scene.view, u"clamp");
    scene.WaitForPicture([&](const Picture& shown) { return Tinted(shown, kBlue).count > blueBefore + 500; });
    OSV_RemoveGeometry(scene.view, u"clamp");
    scene.WaitForPicture([&](const Picture& shown) { return Tinted(shown, kBlue).count <= blueBefore; });
}

TEST_F(StockPicture, TheGridsMeshIsComparedWithTheWorkpiece)
{
    // The part's top lies 2 below the stock's: excess beside the slot, good in its shallow half, a gouge in the other.
    Cut(false);
    const std::vector<SimTriangle> box = BoxTriangles({-40, -30, -20}, {40, 30, -2});
    GeometryRecord part = Geometry(GeometryKind::Workpiece, u"part", box);
    // Hidden, the part still serves the comparison but does not cover the stock, which it exceeds
    // by 10 on each side.
    part.hidden = GeometryVisibility::Hidden;
    OSV_CreateGeometries(scene.view, {&part, 1}, false);
    const StockCompareSettings compare{.enabled = true, .tolerance = 0.5f};
    OSV_SetStockCompare(scene.view, &compare);

    scene.Refined();
    const auto isColoured = [](const Picture& picture) {
        // The smallest of the three counts decides, so excess, good and gouge must all be showing.
        return std::min({Tinted(picture, kRed).count, Tinted(picture, kGreen).count, Tinted(picture, kBlue).count}) >
               3000;
    };
    scene.WaitForPicture(isColoured).Save("stock-compared");

    OSV_RunMeshRefinement(scene.view);
    ASSERT_EQ(scene.events.WaitFor(ListenerCode::CompareValuesReady), 100);
    ASSERT_EQ(scene.events.WaitFor(ListenerCode::CompareValuesReady), 100);
    const StockMeshResult mesh = OSV_GetRefinedMesh(scene.view, nullptr);
    ASSERT_TRUE(mesh.values);
    double largestError = 0.0;
    for (uint32_t corner = 0; corner < 3 * mesh.count; ++corner)
    {
        // There is one value per corner, three to a triangle: value 7 belongs to corner 1 of
        // triangle 2.
        const auto [x, y, z] = mesh.triangles[corner / 3].corners[corner % 3];
        const double deviation = DistanceToBox({x, y, z}, {-40, -30, -20}, {40, 30, -2});
        // A value is the distance plus 0.5: the stock's uncut top, 2 above the part, should hold
        // 2.5.
        const double error = std::abs(mesh.values[corner] - 0.5 - deviation);
        // The error is relative for distances above 1 and absolute below, so corners close to the
        // part do not divide by almost nothing. An error of 0.002 counts as 0.0005 at a distance
        // of 4.
        largestError = std::max(largestError, error / std::max(std::abs(deviation), 1.0));
    }
    EXPECT_LT(largestError, 0.001) << "distances are counted in cells, which are cubes to a thousandth";
    EXPECT_FALSE(OSV_GetRefinedMesh(scene.view, nullptr).values) << "the values are handed out once";
}

} // namespace
} // namespace Testing
