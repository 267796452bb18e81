/*
 * Checks how a stock definition becomes a stock description. The conversions from and to the
 * host's record come first, with their units and placements; then the boxes that follow from
 * anchors, sizes, toolpath bounds, files and dexels; and finally the clean-up of a mesh for the
 * GPU. A description may be built with an earlier one beside it, from which it can take over a
 * mesh that is still current. Unusable input gives an invalid box, and the tests for files and
 * dexels also expect one error in the list.
 */
#include "Ostrel/stock/StockDescription.h"
#include "Ostrel/geometry/Stl.h"
#include "Ostrel/host/ErrorList.h"
#include "Ostrel/host/Text.h"
#include "Ostrel/stock/BuildGPUModel.h"
#include "Ostrel/stock/HostVectors.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Ostrel
{
namespace
{

using Qrx::AABB;

void ExpectBox(const AABB& box, const AABB& expected)
{
    EXPECT_LT(glm::distance(box.min, expected.min), 1e-4f) << box.min.x << ' ' << box.min.y << ' ' << box.min.z;
    EXPECT_LT(glm::distance(box.max, expected.max), 1e-4f) << box.max.x << ' ' << box.max.y << ' ' << box.max.z;
}

// Taking the errors empties the list and hands the array to the caller, who has to destroy it; the
// count is therefore read first. Tests also call this just to drop what earlier ones left behind.
std::uint32_t TakeErrorCount()
{
    const ErrorArray errors = TakeErrors();
    const std::uint32_t count = errors.count;
    DestroyErrors(errors);
    return count;
}

StockDefinition Block(double x, double y, double z)
{
    StockDefinition block;
    block.kind = StockKind::BoxBySize;
    block.boxLength = x;
    block.boxWidth = y;
    block.length = z;
    return block;
}

/// The stock that a request builds.
StockDescription Fitted(StockDefinition definition, const AABB& toolpathBounds, double turningRadius = 0.0)
{
    // Fitting changes the definition inside the request, so the stock is built from that one and
    // not from the argument. The request is passed along as the earlier description.
    definition.fitToToolpath = true;
    StockDescription request(toolpathBounds, definition, nullptr);
    request.FitToToolpath(0, turningRadius);
    return StockDescription(request.definition, &request);
}

// Three corners a face, wound outward, with legs of length 1 and so a volume of 1/6.
const TriangleSoup kTetrahedron = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 0, 1},
                                   {0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

TEST(StockDefinition, InchesScaleLengthsButNotAnglesAndComeBack)
{
    HostStockDefinition host;
    host.kind = StockKind::BoxBySize;
    host.boxLength = 10.0f;
    host.resolutionMode = ResolutionMode::CellSize;
    host.quality = 0.1f;
    host.setupPlacement = {.mode = PlacementMode::AnglesAndPosition, .position = {1, 2, 3}, .angles = {90, 0, 0}};
    host.stockPlacement = {.mode = PlacementMode::Matrix, .matrix = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 2, 0, 0, 1}};

    const StockDefinition stored = FromHostStockDefinition(host, 1);
    EXPECT_DOUBLE_EQ(stored.boxLength, 254.0);
    EXPECT_FLOAT_EQ(stored.quality, 2.54f);
    const glm::dvec4 unitX(1, 0, 0, 1);
    // The position scales to (25.4, 50.8, 76.2), while the quarter turn takes x to y at its old
    // length of 1, hence 51.8. In the matrix below likewise only the shift of 2 becomes 50.8.
    EXPECT_LT(glm::distance(stored.GetSetupPlacementMatrix() * unitX, glm::dvec4(25.4, 51.8, 76.2, 1)), 1e-9);
    EXPECT_LT(glm::distance(stored.GetStockPlacementMatrix() * unitX, glm::dvec4(50.8, 1, 0, 1)), 1e-9);

    const HostStockDefinition back = ToHostStockDefinition(stored, 1);
    EXPECT_FLOAT_EQ(back.boxLength, 10.0f);
    EXPECT_FLOAT_EQ(back.quality, 0.1f);
    EXPECT_FLOAT_EQ(back.setupPlacement.angles[0], 90.0f);
    EXPECT_FLOAT_EQ(back.stockPlacement.matrix[12], 2.0f);

    host.unitsGiven = true;
    EXPECT_DOUBLE_EQ(FromHostStockDefinition(host, 1).boxLength, 10.0) << "the record's own unit wins";
}

TEST(StockDefinition, TrianglesComeBackAsAnStlFile)
{
    const Testing::TempFolder folder;
    // The triangles are written to a file in the temporary directory, so that is pointed at the
    // test's own folder. It is set to the parent again before the checks, so that later tests do
    // not write into this folder.
    Testing::SetEnvironment("TMPDIR", PathToUtf8(folder.Path()));
    const SimTriangle triangle{.corners = {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}}};
    const HostStockDefinition host{.kind = StockKind::Triangles, .triangles = &triangle, .triangleCount = 1};

    const HostStockDefinition back = ToHostStockDefinition(FromHostStockDefinition(host, 0), 0);
    Testing::SetEnvironment("TMPDIR", PathToUtf8(folder.Path().parent_path()));
    EXPECT_EQ(back.kind, StockKind::StlFile);
    EXPECT_EQ(ReadStlFile(WideToMultiByte(FixedText(back.stlPath))), (TriangleSoup{{0, 0, 0}, {1, 0, 0}, {0, 2, 0}}));
}

TEST(StockDescription, AnchorsPlaceTheBox)
{
    // The corners are relative to the anchor point of a block of 100 x 50 x 20: number 0 is the
    // middle of the top, 14 the centre of the block. For 15 and -1, which name no anchor, the
    // offset cancels the position, so the block starts at the origin.
    const std::pair<int, glm::vec3> minimumByAnchor[] = {
        {0, {-50, -25, -20}}, {1, {-50, -25, 0}},     {2, {-100, -50, -20}}, {3, {-100, 0, -20}},
        {4, {0, -50, -20}},   {5, {0, 0, -20}},       {6, {-100, -50, 0}},   {7, {-100, 0, 0}},
        {8, {0, -50, 0}},     {9, {0, 0, 0}},         {10, {-50, 0, -10}},   {11, {-50, -50, -10}},
        {12, {0, -25, -10}},  {13, {-100, -25, -10}}, {14, {-50, -25, -10}}, {15, {-1, -2, -3}},
        {-1, {-1, -2, -3}}};
    for (const auto& [anchor, minimum] : minimumByAnchor)
    {
        SCOPED_TRACE(anchor);
        StockDefinition block = Block(100, 50, 20);
        block.anchor = static_cast<StockAnchor>(anchor);
        block.anchorPosition = {1, 2, 3};
        const glm::vec3 corner = minimum + glm::vec3(1, 2, 3);
        ExpectBox(StockDescription(block, nullptr).box, {corner, corner + glm::vec3(100, 50, 20)});
    }

    StockDefinition corners;
    corners.kind = StockKind::BoxByCorners;
    corners.boxMaximum = {10, 10, 5};
    corners.anchorPosition = {1, 2, 3};
    ExpectBox(StockDescription(corners, nullptr).box, {{1, 2, 3}, {11, 12, 8}});
}

TEST(StockDescription, SizesMustBePositiveAndFinite)
{
    // 1e300 is finite as a double but beyond the range of the box's floats.
    for (const double height : {0.0, -1.0, double{NAN}, double{INFINITY}, 1e300})
        EXPECT_FALSE(StockDescription(Block(10, 10, height), nullptr).box.IsValid()) << height;
}

TEST(StockDescription, FittedStockSurroundsTheToolpath)
{
    ExpectBox(Fitted(Block(0, 0, 0), {{0, 0, 0}, {100, 50, 10}}).box, {{-1, -1, -0.7f}, {101, 51, 10.7f}});

    StockDefinition bar;
    bar.kind = StockKind::Cylinder;
    // The turning radius of 20 sets the width, whatever the bounds say in x and y, and both ends
    // gain 2. Along x the 20 in z grows downward to match the 23 in y, while the top stays at 3.
    ExpectBox(Fitted(bar, {{5, 0, -40}, {20, 0, 0}}, 20.0).box, {{-20, -20, -42}, {20, 20, 2}});
    bar.cylinderAxis = CylinderAxis::X;
    ExpectBox(Fitted(bar, {{0, -23, -17}, {100, 0, 3}}).box, {{0, -23, -20}, {100, 0, 3}});

    // Without a given kind, these tall bounds choose a cylinder. Its diameter of 10 is the
    // diagonal of the 6 x 8 base, centred on (3, 4).
    const StockDescription tall = Fitted({}, {{0, 0, 0}, {6, 8, 100}});
    EXPECT_EQ(tall.kind, ResolvedStockKind::Cylinder);
    ExpectBox(tall.box, {{-2, -1, -15}, {8, 9, 100}});

    StockDefinition placed = Block(0, 0, 0);
    placed.setupPlacement = {PlacementMode::AnglesAndPosition, {30, 40, 0}, {5, 6, 7}};
    const StockDescription stock = Fitted(placed, {{0, 0, 0}, {100, 50, 10}});
    // The two placements must cancel out, so that the box stays where the toolpath is although the
    // setup is turned and shifted.
    ExpectBox(stock.box.Transformed(stock.setupPlacement * stock.stockPlacement), stock.box);
}

TEST(StockDescription, AFileIsReadAgainOnlyWhenItChanged)
{
    const Testing::TempFolder folder;
    const IndexedMesh mesh(kTetrahedron);
    StockDefinition file;
    file.kind = StockKind::StlFile;
    file.units = 1;
    file.stlPath = PathToUtf8(folder / "stock.stl");

    TakeErrorCount();
    EXPECT_FALSE(StockDescription(file, nullptr).box.IsValid());
    EXPECT_EQ(TakeErrorCount(), 1u);

    ASSERT_TRUE(WriteBinaryStlFile(mesh.positions, mesh.indices, folder / "stock.stl"));
    const StockDescription first(file, nullptr);
    ExpectBox(first.box, {glm::vec3(0.0f), glm::vec3(25.4f)});
    // The same mesh object is expected here, not merely an equal one, which shows that the file
    // was not read again.
    EXPECT_EQ(StockDescription(file, &first).mesh, first.mesh);

    const auto written = std::filesystem::last_write_time(folder / "stock.stl");
    // The time is moved explicitly, because a file written again at once might keep the same time
    // stamp. The content is unchanged, so the time alone decides.
    std::filesystem::last_write_time(folder / "stock.stl", written + std::chrono::seconds(5));
    const StockDescription touched(file, &first);
    EXPECT_NE(touched.mesh, first.mesh);
    EXPECT_FALSE(touched.IsSameStock(first));
}

TEST(StockDescription, QualitiesAreClampedButCellSizesAreNot)
{
    StockDefinition a = Block(10, 10, 10), b = a;
    a.quality = 2.0f;
    b.quality = 3.0f;
    EXPECT_TRUE(StockDescription(a, nullptr).IsSameStock(StockDescription(b, nullptr)));
    // As cell sizes, 2 and 3 are lengths and mean different grids; as qualities both end at the
    // same limit.
    a.resolutionMode = b.resolutionMode = ResolutionMode::CellSize;
    EXPECT_FALSE(StockDescription(a, nullptr).IsSameStock(StockDescription(b, nullptr)));
}

TEST(StockDescription, DexelOffsetsMustStayWithinTheSegments)
{
    StockDefinition good;
    good.kind = StockKind::Dexels;
    good.dexelPointCounts = {2, 2, 2};
    good.dexelCellSize = 1.0f;
    // Three directions with 2 x 2 lines each make 12 lines, and one more offset marks the end. A
    // line owns the segments between its offset and the next, so here the first has both and the
    // others are empty.
    good.dexelOffsets.assign(13, 2);
    good.dexelOffsets[0] = 0;
    good.dexelSegments = {10, 200};
    EXPECT_TRUE(StockDescription(good, nullptr).dexels);

    // In turn: one offset too few, an end beyond the two segments, an offset smaller than the one
    // before it, a cell size that is no number, and a matrix that cannot be inverted.
    const std::function<void(StockDefinition&)> faults[] = {
        [](auto& stock) { stock.dexelOffsets.pop_back(); }, [](auto& stock) { stock.dexelOffsets.back() = 3; },
        [](auto& stock) { stock.dexelOffsets[4] = 1; }, [](auto& stock) { stock.dexelCellSize = NAN; },
        [](auto& stock) { stock.dexelMatrix[2][2] = 0.0; }};
    TakeErrorCount();
    for (const auto& fault : faults)
    {
        StockDefinition bad = good;
        fault(bad);
        EXPECT_FALSE(StockDescription(bad, nullptr).box.IsValid());
        EXPECT_EQ(TakeErrorCount(), 1u);
    }
}

TEST(BuildGPUModel, DropsDegenerateTrianglesAndWindsTheRestOutward)
{
    IndexedMesh mesh(kTetrahedron);
    // Swapping two corners turns the first face inward, against its three neighbours.
    std::swap(mesh.indices[0], mesh.indices[1]);
    // The new point lies on the line through points 0 and 1. The triangle 0, 1, 4 thus has three
    // different corners but no area, while 0, 0, 1 repeats a corner.
    mesh.positions.push_back(2.0f * mesh.positions[1] - mesh.positions[0]);
    mesh.indices.insert(mesh.indices.end(), {0, 0, 1, 0, 1, 4});

    const GPUModel model = BuildGPUModel(mesh);
    EXPECT_EQ(model.indices.size(), 12u);
    EXPECT_EQ(std::ranges::count(model.neighbours, GPUModel::kNoNeighbour), 0);
    EXPECT_TRUE(IsOrientationConsistent(model));
    // A consistent winding could still point inward as a whole; only the positive sign of the
    // volume rules that out.
    EXPECT_NEAR(SignedVolume(model), 1.0 / 6.0, 1e-9);
}

} // namespace
} // namespace Ostrel
