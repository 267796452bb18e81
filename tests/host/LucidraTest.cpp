// The Lucidra comparison as a host asks for it and gets its maps.

#include "tests/support/StockScene.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <gtest/gtest.h>

#include <cstring>
#include <span>

namespace Testing
{
namespace
{

// A ball cutter of radius 4, its tip 3 deep, leaves a groove about y = 4, off the middle so that rows upside down show.
constexpr float kGrooveY = 4.0f;
constexpr double kFloorZ = -3.0;

// Straight down on the stock and orthographic, half a millimetre a pixel. The world has y up: the stock's z is the
// world's y, and its y the world's -z.
constexpr uint32_t kWidth = 128, kHeight = 64;
constexpr float kEyeZ = 50.0f, kNear = 1.0f, kFar = 100.0f;

// The view spans 64 by 32 units, which over 128 by 64 pixels gives the half millimetre. The up
// vector is the world's -z because the world's y lies along the line of sight and cannot serve;
// the stock's y therefore rises in the image. Position and direction repeat what the matrix holds
// and must change with it.
LucidraParameters TopView(uint32_t width = kWidth, uint32_t height = kHeight)
{
    const glm::mat4 camera = glm::ortho(-32.0f, 32.0f, -16.0f, 16.0f, kNear, kFar) *
                             glm::lookAt(glm::vec3(0, kEyeZ, 0), glm::vec3(0.0f), glm::vec3(0, 0, -1));
    LucidraParameters parameters{.width = width,
                                 .height = height,
                                 .cameraPosition = {0, kEyeZ, 0},
                                 .viewDirection = {0, -1, 0},
                                 .perspective = 2};
    std::memcpy(parameters.cameraMatrix, glm::value_ptr(camera), sizeof parameters.cameraMatrix);
    return parameters;
}

/// The depth buffer's value for a height of the stock under the top view.
float DepthOf(double z)
{
    // An orthographic depth is linear between the near and far planes: the uncut top at z = 0
    // gives 49/99, about 0.495, and the groove floor at z = -3 gives 52/99, about 0.525.
    return float((kEyeZ - z - kNear) / (kFar - kNear));
}

/// The result, copied, and given back to the library.
/// Mills the ball groove along x through the block and waits for its exact model.
void CutGroove(StockScene& scene)
{
    ToolpathBuilder path;
    // Plunge and end lie at x = -40 and 40, more than the ball's radius outside the block's ±30,
    // so the groove has the same section over the block's whole length.
    path.Tool("T1", {-40.0, kGrooveY, 5.0}).Feed({-40.0, kGrooveY, kFloorZ}).Feed({40.0, kGrooveY, kFloorZ});
    scene.Set(HostTools{BallMill(4, 30)});
    scene.Set(path);
    scene.Set(BoxStock({-30, -12, -12}, {30, 12, 0}));
    scene.CutTo(1.0);
    // Called for the wait alone; the mesh it returns is dropped.
    scene.Refined();
}

// Takes over a result: the constructor copies the maps and then deletes the result, whose pointers
// must not be used afterwards. A map that is null stays an empty vector, and of the comparison
// only its presence is kept.
struct Maps
{
    explicit Maps(const LucidraResult& result)
        : width(result.width), height(result.height), value(result.value), hasCompare(result.compare != nullptr)
    {
        // Widened before multiplying so that the product is not formed in 32 bits.
        const size_t pixels = size_t{width} * height;
        if (result.distance)
            distance.assign(result.distance, result.distance + pixels);
        if (result.normal)
            normal.assign(result.normal, result.normal + 4 * pixels);
        if (result.color)
            color.assign(result.color, result.color + 4 * pixels);
        OSV_DeleteLucidraResult(result);
    }

    float DistanceAt(uint32_t column, uint32_t rowFromBottom) const
    {
        // at() throws for a pixel outside the map, and so for any pixel of a map that was not
        // delivered.
        return distance.at(rowFromBottom * width + column);
    }

    uint32_t width, height, value;
    bool hasCompare;
    std::vector<float> distance;
    std::vector<uint8_t> normal, color;
};

class Lucidra : public testing::Test
{
protected:
    // Starts the calculation, waits for the ready event and only then fetches. The value is the
    // host's own mark and comes back with the result, so a test can tell whose answer it holds.
    Maps Calculate(const LucidraParameters& parameters, uint32_t value)
    {
        EXPECT_EQ(OSV_CalculateLucidra(scene.view, &parameters, value), 0);
        EXPECT_EQ(scene.events.WaitFor(ListenerCode::LucidraReady), 1);
        return Maps(OSV_GetLucidraResult(scene.view));
    }

    StockScene scene;
};

TEST_F(Lucidra, TheHostGetsTheExactStockBottomRowFirst)
{
    CutGroove(scene);

    const Maps maps = Calculate(TopView(), 77);
    ASSERT_EQ(maps.width, kWidth);
    ASSERT_EQ(maps.height, kHeight);
    EXPECT_EQ(maps.value, 77u);
    ASSERT_EQ(maps.distance.size(), size_t{kWidth} * kHeight);
    EXPECT_EQ(maps.normal.size(), 4 * maps.distance.size());
    EXPECT_EQ(maps.color.size(), 4 * maps.distance.size());
    EXPECT_FALSE(maps.hasCompare) << "the comparison with a workpiece is off";

    // Rows from the bottom: y = -16 + 0.5 (row + 0.5).
    const auto row = [](double y) { return uint32_t((y + 16.0) * 2.0); };
    // Row 40 has its centre at y = 4.25, a quarter off the groove's lowest line, where the ball
    // has risen only 4 - sqrt(16 - 0.0625), about 0.008, within the 0.02 allowed. The mirrored row
    // 24 is centred at y = -3.75, outside the groove, so rows delivered top first would fail both
    // checks.
    EXPECT_NEAR(maps.DistanceAt(kWidth / 2, row(kGrooveY)), DepthOf(kFloorZ), 0.02 / (kFar - kNear));
    EXPECT_NEAR(maps.DistanceAt(kWidth / 2, row(-kGrooveY)), DepthOf(0.0), 0.02 / (kFar - kNear));
    // Row 0 is centred at y = -15.75, past the block's edge at -12: no surface is seen, so the
    // depth stays at the far plane and the normal's four bytes at zero.
    EXPECT_EQ(maps.DistanceAt(kWidth / 2, 0), 1.0f) << "beyond the stock";
    EXPECT_EQ(std::vector(maps.normal.begin(), maps.normal.begin() + 4), std::vector<uint8_t>(4, 0));

    // The floor of the groove faces up.
    const size_t floor = 4 * (size_t{row(kGrooveY)} * kWidth + kWidth / 2);
    // Normal components are signed bytes. A quarter off the middle the normal leans by 0.25/4,
    // which leaves 0.998 of its length upright; 0.998 x 127 still rounds to 127.
    EXPECT_EQ(int8_t(maps.normal[floor + 2]), 127);

    const Maps again(OSV_GetLucidraResult(scene.view));
    EXPECT_EQ(again.distance, maps.distance) << "every call copies the same maps";
}

TEST_F(Lucidra, WithoutStockOrImageNothingStarts)
{
    const LucidraParameters parameters = TopView();
    EXPECT_EQ(OSV_CalculateLucidra(nullptr, &parameters, 1), 1);
    EXPECT_EQ(OSV_CalculateLucidra(scene.view, nullptr, 1), 1);
    // Having no stock is no error: the request returns 0, yet the result fetched next is all zero,
    // and deleting such an empty result is allowed.
    EXPECT_EQ(OSV_CalculateLucidra(scene.view, &parameters, 1), 0);
    const LucidraResult none = OSV_GetLucidraResult(scene.view);
    EXPECT_TRUE(none.width == 0 && none.height == 0 && none.value == 0 && !none.distance && !none.normal &&
                !none.color && !none.compare);
    OSV_DeleteLucidraResult(none);
    EXPECT_EQ(OSV_GetLucidraResult(nullptr).distance, nullptr);

    // Either side may be refused for being zero, or the first for being one past 16,384. The last
    // pair has sides below that and is refused for its size together, one row more than 4096 x
    // 2048.
    for (const auto& [width, height] : {std::pair{0u, 64u}, {64u, 0u}, {16'385u, 1u}, {4096u, 2049u}})
    {
        const LucidraParameters refused = TopView(width, height);
        EXPECT_EQ(OSV_CalculateLucidra(scene.view, &refused, 1), 1) << width << " x " << height;
        // Taking the messages also empties the list for the next size.
        EXPECT_EQ(TakeErrorMessages().size(), 1u);
    }
}

TEST_F(Lucidra, UncutAndTurnedStockGiveEmptyMapsAndClosingReturns)
{
    ToolpathBuilder path;
    path.Tool("T1", {-40.0, 0.0, 5.0}).Feed({40.0, 0.0, -2.0});
    scene.Set(HostTools{FlatMill(4, 30)});
    scene.Set(path);
    scene.Set(BoxStock({-30, -12, -12}, {30, 12, 0}));
    EXPECT_EQ(Calculate(TopView(), 5).value, 5u) << "uncut: the answer comes, whatever it shows";

    ToolpathBuilder lathe;
    lathe.Flags(MoveFlag::Turning).Tool("T1", {15.0, 0.0, 2.0}).Feed({15.0, 0.0, -30.0});
    scene.Set(HostTools{RectangularInsert(12, 3)});
    scene.Set(lathe);
    scene.Set(BarStock(20, -50, 0));
    scene.CutTo(1.0);
    const Maps turned = Calculate(TopView(), 6);
    EXPECT_EQ(turned.value, 6u);
    EXPECT_TRUE(turned.distance.empty()) << "turned stock has no exact model to see";

    const LucidraParameters parameters = TopView();
    // Nobody waits for this calculation, so the view is closed with the request possibly still
    // running, and closing has to return all the same.
    EXPECT_EQ(OSV_CalculateLucidra(scene.view, &parameters, 7), 0);
    scene.Close();
}
TEST(LucidraView, TheContinuousComparisonTakesThePlaceOfTheMesh)
{
    StockScene scene(Placement::Offscreen);
    // Toolpath and tool are toggled before either picture is taken, because everything that
    // differs from the background is counted as stock below.
    OSV_Command(scene.view, Command::ToggleToolpath);
    OSV_Command(scene.view, Command::ToggleTool);
    CutGroove(scene);

    // The two axes must be unit vectors at right angles: 0.8 x -0.6 + 0.6 x 0.8 = 0.
    const HostCameraAxes axes{.up = {0.0, 0.8, 0.6}, .towardsEye = {0.0, -0.6, 0.8}};
    const HostViewPair centre{0.0, 0.0}, size{70.0, 52.0};
    OSV_SetCamera(scene.view, &axes, &centre, &size);
    const Picture mesh = scene.SettledPicture();
    mesh.Save("lucidra-off");

    OSV_SetStockEnhanceSettings(scene.view, {.lucidraMode = true});
    // Waits for a change first, since the mesh's picture is itself settled and could otherwise be
    // taken for the new one.
    scene.WaitForPicture([&](const Picture& picture) { return picture != mesh; });
    const Picture lucidra = scene.SettledPicture();
    lucidra.Save("lucidra-on");

    // Where the view shows stock, both show it: the image stands where the mesh stood.
    const Rgb background = mesh.At(2, 2);
    const auto stockIn = [&](const Picture& picture)
    {
        return picture.Find(
            [&](const Rgb& color)
            {
                // Differences add up over the three channels: 8 in each makes 24 and still counts
                // as background, 9 in each makes 27 and counts as stock.
                int difference = 0;
                for (int channel = 0; channel < 3; ++channel)
                    difference += std::abs(color[channel] - background[channel]);
                return difference > 24;
            });
    };
    const Picture::Region meshStock = stockIn(mesh), lucidraStock = stockIn(lucidra);
    // Without a minimum, two pictures showing no stock at all would agree in every check below.
    EXPECT_GT(meshStock.count, 1000);
    EXPECT_NEAR(lucidraStock.left, meshStock.left, 2);
    EXPECT_NEAR(lucidraStock.right, meshStock.right, 2);
    EXPECT_NEAR(lucidraStock.top, meshStock.top, 2);
    EXPECT_NEAR(lucidraStock.bottom, meshStock.bottom, 2);
    EXPECT_NEAR(lucidraStock.count, meshStock.count, 0.02 * meshStock.count);
}
} // namespace
} // namespace Testing
