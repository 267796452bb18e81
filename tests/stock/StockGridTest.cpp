/*
 * Checks how a box and a quality or cell size become a number of cells, and how that number
 * becomes a grid. The last two tests ask for the largest grid that a predicate accepts, then look
 * at the box in grid coordinates, where it should stay off the border and hold grid points.
 */
#include "Ostrel/stock/StockGrid.h"

#include <gtest/gtest.h>

namespace Ostrel
{
namespace
{

TEST(StockGrid, QualitySetsTheCellCount)
{
    const glm::vec3 cube(100.0f);
    EXPECT_EQ(CellCountForQuality(cube, 0.0f), 600'000.0);
    EXPECT_EQ(CellCountForQuality(cube, 0.75f), 8'000'000.0);
    // Just below 1 the count tends to 100 million, while 1 itself jumps to 200 million, so full
    // quality is a step of its own.
    EXPECT_NEAR(CellCountForQuality(cube, 0.9999999f), 100'000'000.0, 100.0);
    EXPECT_EQ(CellCountForQuality(cube, 1.0f), 200'000'000.0);
    EXPECT_EQ(CellCountForQuality({200, 200, 10}, 0.75f), 4'000'000.0);

    const StockGrid grid = StockGridFromBox({glm::vec3(0.0f), cube}, CellCountForQuality(cube, 0.5f), 2);
    // 176 cells span the side, and the padding of 2 brings each axis to 178.
    EXPECT_DOUBLE_EQ(grid.cellSize, 100.0 / 176.0);
    EXPECT_EQ(grid.cellCounts, glm::uvec3(178));
}

TEST(StockGrid, ACellSizeTradesCellsForRounds)
{
    EXPECT_EQ(CellCountAtAccuracy(glm::vec3(100.0f), 1.0f), 658'503u);
    // The values around 20,000,000 mark where a second round sets in. There the cells are about a
    // quarter of the plain count, while 658,503 comes out at 500,000, well above its quarter. The
    // greatest 64-bit value must end at 250,000,000 without overflowing.
    const std::tuple<std::uint64_t, std::uint32_t, std::uint32_t> cases[] = {{658'503, 500'000, 1},
                                                                             {19'999'999, 4'999'998, 1},
                                                                             {20'000'000, 5'000'000, 2},
                                                                             {6'400'000'000, 50'000'000, 3},
                                                                             {UINT64_MAX, 250'000'000, 7}};
    for (const auto& [plain, cells, rounds] : cases)
    {
        EXPECT_EQ(CellCountForCellSize(plain).cellCount, cells) << plain;
        EXPECT_EQ(CellCountForCellSize(plain).refinementRounds, rounds) << plain;
    }
}

TEST(StockGrid, EveryShapeHoldsGridPointsAndLeavesTheBorderEmpty)
{
    constexpr std::uint64_t kPointLimit = 2'000'000;
    const glm::vec3 sizes[] = {{100, 60, 20},       {1000, 1000, 1},    {1000, 1000, 0.001f},
                               {0.01f, 1000, 1000}, {5000, 0.1f, 0.1f}, {0.1f, 0.1f, 5000},
                               {1, 2, 1},           {100'000, 1, 1}};
    for (const glm::vec3& size : sizes)
        for (const std::uint32_t padding : {2u, 4u})
            for (const double cellCount : {3e5, 2e8})
            {
                SCOPED_TRACE(testing::Message() << size.x << ' ' << size.y << ' ' << size.z << ' ' << cellCount);
                const Qrx::AABB box{-0.25f * size, 0.75f * size};
                const StockGrid grid =
                    LargestStockGrid(box, cellCount, padding,
                                     [](const StockGrid& candidate) { return candidate.PointCount() <= kPointLimit; });
                EXPECT_LE(grid.PointCount(), kPointLimit);

                const Qrx::AABB inGrid = box.Transformed(grid.gridFromWorld);
                for (int axis = 0; axis < 3; ++axis)
                {
                    EXPECT_GT(inGrid.min[axis], 0.0f);
                    EXPECT_LT(inGrid.max[axis], static_cast<float>(grid.cellCounts[axis]));
                    // The first whole number from the low side up must lie below the high side:
                    // between 1.2 and 1.9 there is no grid point, between 1.2 and 2.1 there is
                    // one.
                    EXPECT_LT(std::ceil(inGrid.min[axis]), inGrid.max[axis]);
                    EXPECT_NEAR(grid.gridFromWorld[axis][axis] * grid.cellSize, 1.0, 0.0101);
                    EXPECT_LT(grid.cellCounts[axis], kMaxPointsPerAxis);
                }
                EXPECT_TRUE(grid.HoldsPointsOf(box));
            }
}

TEST(StockGrid, ABoxTooLongForItsThicknessHoldsNoPoints)
{
    // Its cells must be a 32,767th of its length, and in floats its thickness is then nothing.
    const Qrx::AABB needle{glm::vec3(0.0f), {1e15f, 20, 10}};
    // A cell is about 3e10 long, so a thickness of 20 is about 7e-10 of a cell, while floats near
    // 1 lie about 1e-7 apart. The grid is representable all the same, so a caller needs both
    // checks.
    const StockGrid grid = LargestStockGrid(needle, 3e5, 2, [](const StockGrid&) { return true; });
    EXPECT_TRUE(grid.IsRepresentable());
    EXPECT_FALSE(grid.HoldsPointsOf(needle));
}

} // namespace
} // namespace Ostrel
