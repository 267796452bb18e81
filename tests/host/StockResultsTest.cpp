// The forms in which a stock goes in and comes back.

#include "tests/support/StockScene.h"
#include "tests/support/TempFolder.h"

#include <glm/gtc/type_ptr.hpp>
#include <gtest/gtest.h>

#include <cstring>

namespace Testing
{
namespace
{

/// A slot of 2392.7 in a block of 17280.
class StockResults : public testing::Test
{
protected:
    // The block measures 60 by 24 by 12. The slot runs 40 along x, 10 wide and 5 deep, which makes
    // 2000, and its two round ends together add a disc of radius 5, also 5 deep: 392.7.
    static constexpr double kCutVolume = 17280.0 - 2392.7;

    // Each test of the fixture starts with the slot already cut, since CutTo(1.0) plays the path
    // to its end.
    StockResults()
    {
        ToolpathBuilder path;
        path.Tool("T1", {-20.0, 0.0, 5.0}).Feed({-20.0, 0.0, -5.0}).Feed({20.0, 0.0, -5.0});
        HostStockDefinition stock = BoxStock({-30, -12, -12}, {30, 12, 0});
        stock.enhance = false;
        scene.Set(HostTools{FlatMill(5, 30)});
        scene.Set(path);
        scene.Set(stock);
        scene.CutTo(1.0);
    }

    // ASSERT_TRUE returns from this function alone, so if the export does not end in time, the
    // calling test still runs on.
    void WaitForExport()
    {
        ASSERT_TRUE(Eventually([&] { return !OSV_Question(scene.view, Question::ExportingSolid); }));
    }

    StockScene scene;
    TempFolder folder;
};

TEST_F(StockResults, DexelsAreAValidStock)
{
    const DexelData dexels = OSV_GetDexelData(scene.view);
    const HostStockDefinition stock = DexelStock(dexels);

    // The second scene has its own tool and path, so a slot in it can only come from the dexels.
    StockScene next;
    ToolpathBuilder path;
    path.Tool("T1", {0.0, 0.0, 5.0}).Feed({0.0, 0.0, -10.0});
    next.Set(HostTools{FlatMill(4, 30)});
    next.Set(path);
    next.Set(stock);
    EXPECT_NEAR(next.Surface().Volume(), kCutVolume, 0.005 * kCutVolume);

    next.CutTo(1.0);
    // The initial volume is that of the slotted block handed over, not of the full box, and the
    // cut must not change it.
    EXPECT_NEAR(OSV_GetInitialStockVolume(next.view).volume, kCutVolume, 0.005 * kCutVolume);
    // The plunge reaches z = -10 but meets material only below the slot's floor at -5, so it
    // removes pi * 4 * 4 * 5 = 251.3.
    EXPECT_NEAR(scene.Surface().Volume() - next.Surface().Volume(), 251.3, 5.0) << "a hole in the floor of the slot";
}

TEST_F(StockResults, RenderingDataHoldsTheCellsOfTheSurface)
{
    const StockRenderingData data = OSV_GetStockRenderingData(scene.view);
    // This matrix comes row by row while glm stores columns, hence the transpose. The dexel data's
    // matrix is read as it is.
    const glm::mat4 gridFromWorld = glm::transpose(glm::make_mat4(data.gridFromWorld));
    EXPECT_EQ(gridFromWorld, glm::make_mat4(OSV_GetDexelData(scene.view).gridFromWorld));
    ASSERT_EQ(data.wordCount % 5, 0u);

    std::vector<uint32_t> cells;
    for (uint32_t word = 4; word < data.wordCount; word += 5)
        cells.push_back(data.cubeWords[word]);
    // The binary search below needs the indices in order.
    std::ranges::sort(cells);

    const float offset[3] = {100.0f, -200.0f, 50.0f};
    const ReturnedMesh moved(OSV_GetCurrentStockModel(scene.view, offset));
    const glm::uvec3 counts(glm::make_vec3(data.cellCounts));
    size_t trianglesInCells = 0;
    for (const auto& [a, b, c] : moved.triangles)
    {
        const glm::vec3 centre = glm::vec3(moved.vertices[a] + moved.vertices[b] + moved.vertices[c]) / 3.0f;
        // The offset comes off first, because the grid matrix knows nothing of it. The conversion
        // to unsigned drops the fractions and leaves the cell around the centre. In the index z
        // runs fastest: with counts of 4, 5 and 6, cell (1, 2, 3) is (1 * 5 + 2) * 6 + 3 = 45.
        const glm::uvec3 cell(gridFromWorld * glm::vec4(centre - glm::make_vec3(offset), 1.0f));
        trianglesInCells += std::ranges::binary_search(cells, (cell.x * counts.y + cell.y) * counts.z + cell.z);
    }
    EXPECT_EQ(trianglesInCells, moved.triangles.size());
    EXPECT_GT(trianglesInCells, cells.size());
}

TEST_F(StockResults, TheExportedFileIsAStockInTheViewsUnits)
{
    OSV_SetUnits(scene.view, 1);
    const std::filesystem::path file = folder / u8"neu/Stück.stl";
    ASSERT_EQ(OSV_ExportSolid(scene.view, file.u16string().c_str()), 0);
    scene.CutTo(0.0); // Too late for the file.
    WaitForExport();

    const std::string bytes = ReadFile(file);
    ASSERT_GT(bytes.size(), 84u);
    uint32_t count = 0;
    std::memcpy(&count, bytes.data() + 80, sizeof count);
    EXPECT_EQ(bytes.size(), 84 + 50 * size_t{count});
    // Other programs take the corners of each facet to run counter-clockwise seen from outside.
    double volume = 0.0;
    // The size check above lets the test go on when it fails, so the condition repeats it.
    // Otherwise a wrong count would lead the copy past the end of the bytes.
    for (size_t facet = 0; facet < count && bytes.size() == 84 + 50 * size_t{count}; ++facet)
    {
        float corners[9];
        // The 12 bytes skipped are the facet's normal.
        std::memcpy(corners, bytes.data() + 84 + 50 * facet + 12, sizeof corners);
        const glm::dvec3 a = glm::make_vec3(corners), b = glm::make_vec3(corners + 3), c = glm::make_vec3(corners + 6);
        // This is the signed volume of the tetrahedron between the origin and the facet. A facet
        // wound the wrong way counts with the opposite sign, so the sum checks the winding too.
        volume += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    EXPECT_NEAR(volume, kCutVolume / (25.4 * 25.4 * 25.4), 0.005 * kCutVolume / (25.4 * 25.4 * 25.4));

    HostStockDefinition stock{.kind = StockKind::StlFile, .quality = 0.0f, .units = 1, .unitsGiven = true};
    // The copy writes no terminator, so the null behind the path has to be in the array already.
    file.u16string().copy(stock.stlPath, 255);
    scene.Set(stock);
    EXPECT_NEAR(scene.Surface().Volume(), kCutVolume, 0.005 * kCutVolume);
    EXPECT_EQ(std::u16string(OSV_GetStock(scene.view).stlPath), file.u16string());
}

TEST_F(StockResults, AFailedExportIsAnError)
{
    // The parent of this path is a file, not a folder. The call still returns 0, and the failure
    // shows only once the export has ended.
    ASSERT_EQ(OSV_ExportSolid(scene.view, (folder.Write("file", "") / "stock.stl").u16string().c_str()), 0);
    WaitForExport();
    EXPECT_EQ(TakeErrorMessages().size(), 1u);
}

TEST_F(StockResults, AFittedStockComesBackWithItsSizes)
{
    scene.Set(HostStockDefinition{.fitToToolpath = true, .kind = StockKind::BoxByCorners, .quality = 0.0f});
    EXPECT_EQ(OSV_GetStock(scene.view).boxMaximum[1], 12.0f)
        << "a path in one plane has no width to build on, so the stock before stays";

    ToolpathBuilder path;
    path.Tool("T1", {0.0, 0.0, 99.0})
        .Feed({0.0, 0.0, 10.0})
        .Feed({100.0, 0.0, 0.0})
        .Feed({100.0, 50.0, 0.0})
        .Rapid({0.0, 0.0, 300.0});
    scene.Set(path);
    // Only the ends of the feeds count, not the heights of 99 and 300. The fit adds 1 on each side
    // in x and y and 0.7 in z: 100 + 2 = 102 and 10 + 1.4 = 11.4.
    scene.Set(HostStockDefinition{.fitToToolpath = true, .kind = StockKind::BoxBySize, .quality = 0.0f});
    const HostStockDefinition fitted = OSV_GetStock(scene.view);
    EXPECT_FLOAT_EQ(fitted.boxLength, 102.0f);
    EXPECT_FLOAT_EQ(fitted.length, 11.4f);

    const auto [min, max] = scene.Surface().Bounds();
    EXPECT_LT(glm::distance(min, {-1.0, -1.0, -0.7}), 0.01);
    EXPECT_LT(glm::distance(max, {101.0, 51.0, 10.7}), 0.01);
}

TEST_F(StockResults, TheMotionTrackCarriesTheStockUnderTheTool)
{
    // The stock is set up 100 along x, and the track then holds it at 50 along y instead, where the tool plunges.
    HostStockDefinition stock = BoxStock({-30, -12, -12}, {30, 12, 0});
    stock.setupPlacement = {.mode = PlacementMode::AnglesAndPosition, .position = {100, 0, 0}};
    ToolpathBuilder path;
    path.Tool("T1", {20.0, 50.0, 5.0}).Feed({20.0, 50.0, -5.0});
    HostMotionRecord& motion = path.motions.emplace_back();
    motion.channels = MotionChannel::Stock;
    // Element 13 is the y translation of a matrix stored by columns.
    motion.m[13] = 50.0f;
    scene.Set(path);
    scene.Set(stock);
    scene.CutTo(1.0);

    const auto holed = [](const glm::dvec3& p)
    {
        // Negative means inside the hole, which is open upwards. At (120, 0, -3) it is max(-5, -2)
        // = -2, so the function returns at least 2: outside the remaining solid.
        const double hole = std::max(glm::distance(glm::dvec2(p), {120.0, 0.0}) - 5.0, -5.0 - p.z);
        return std::max(DistanceToBox(p, {70, -12, -12}, {130, 12, 0}), -hole);
    };
    EXPECT_EQ(scene.Surface().ShareWithin(holed, scene.CellSize() / 32.0), 1.0);
}

TEST(StockShapes, AThinPlateKeepsItsVolume)
{
    StockScene scene;
    OSV_SetStockRemovalSettings(scene.view, {.gridSurfaceOnly = true});
    scene.Set(BoxStock({0, 0, 0}, {1000, 1000, 1}));
    // Over a face of 1e6, the tolerance amounts to 0.02 of thickness.
    EXPECT_NEAR(scene.Surface().Volume(), 1e6, 2e4);
}

TEST(StockSettings, KeepTheirSizeAcrossAChangeOfUnits)
{
    Scene scene;
    const StockCompareSettings compare{.enabled = true, .tolerance = 0.254f, .offset = 2.54f};
    OSV_SetStockCompare(scene.view, &compare);
    OSV_SetUnits(scene.view, 1);
    scene.Set(ToolpathBuilder().Tool("T1", {0.0, 0.0, 0.0}));
    scene.RunFrame();
    EXPECT_FLOAT_EQ(OSV_GetStockCompare(scene.view).tolerance, 0.01f);
    OSV_SetUnits(scene.view, 0);
    EXPECT_EQ(OSV_GetStockCompare(scene.view), compare);

    // Each differs from the one before in a single byte, which must not go unnoticed.
    for (const StockRemovalSettings& removal :
         {StockRemovalSettings{.gridSurfaceOnly = true}, StockRemovalSettings{.hostFlag = 7, .gridSurfaceOnly = true},
          StockRemovalSettings{.hostFlag = 7}, StockRemovalSettings{}})
    {
        OSV_SetStockRemovalSettings(scene.view, removal);
        EXPECT_EQ(OSV_GetStockRemovalSettings(scene.view), removal);
    }
}

} // namespace
} // namespace Testing
