// The Lucidra maps of the engine: what a camera sees of the exact stock, pixel by pixel.

#include "Quarrix/Source/engine/QRX_API.h"
#include "Quarrix/Source/math/PackedNormal.h"
#include "tests/support/AnalyticStock.h"
#include "tests/support/CubeField.h"
#include "tests/support/EngineJob.h"
#include "tests/support/GLTest.h"

#include <glm/gtc/matrix_transform.hpp>

#include <chrono>
#include <thread>

namespace
{
using namespace QRX_API;
using namespace Testing;
using Path = std::vector<glm::dvec3>;

// Drives the engine from a cut to the finished image maps and checks them against closed formulas.
// The fixture gives the engine a block, and `Load` then hands it the same cut twice, as tool and
// toolpath records and as a sampled field, before the stock model is updated. From there a test
// gets maps in one of two ways: `Compare` sets a view and makes them at once, while `RenderView`
// makes them only after the camera has rested, so those tests poll `AcknowledgeResults`. The maps
// hold one value a pixel, row by row from the bottom; `GetLucidraCompareValue` counts its rows
// from the top instead.
constexpr float kCell = 0.7f;
constexpr glm::vec3 kMin{-15.0f, -10.0f, -8.0f};
constexpr glm::vec3 kMax{15.0f, 10.0f, 0.0f};

// A ball cutter of radius 4 drawn along x with its tip 3 below the top leaves a groove that is a cylinder about the
// line y = 2, z = 1. It lies off the middle, so that an image upside down would show.
constexpr double kBall = 4.0;
constexpr double kGrooveY = 2.0;
constexpr double kAxisZ = 1.0;
// The path starts and ends 5 beyond the block, more than the ball's radius of 4, so the groove
// runs through both ends without rounded stops.
const Path kGroove{{-20, kGrooveY, kAxisZ - kBall}, {20, kGrooveY, kAxisZ - kBall}};

// Straight down, orthographic, a quarter millimetre a pixel.
constexpr uint32_t kWidth = 136;
// The image covers 136 × 0.25 = 34 by 24, against a block of 30 by 20. That leaves a border 2
// wide, 8 pixels, in which no stock may be seen.
constexpr uint32_t kHeight = 96;
constexpr double kPixel = 0.25;
// Depth 0 lies at z = 50 - 1 = 49 and depth 1 at z = 50 - 100 = -50, so the block from -8 to 0 is
// well between the planes.
constexpr double kEyeZ = 50.0, kNear = 1.0, kFar = 100.0;

CameraView TopView(uint32_t width = kWidth, uint32_t height = kHeight, double pixelSize = kPixel)
{
    const double halfWidth = width * pixelSize / 2.0, halfHeight = height * pixelSize / 2.0;
    const glm::dmat4 projection = glm::ortho(-halfWidth, halfWidth, -halfHeight, halfHeight, kNear, kFar);
    const glm::dmat4 view = glm::lookAt(glm::dvec3(0, 0, kEyeZ), glm::dvec3(0.0), glm::dvec3(0, 1, 0));
    return {projection * view, width, height, {0, 0, kEyeZ}, {0, 0, -1}, false};
}

/// The centre of a pixel of the top view in world x and y.
glm::dvec2 PixelCenter(size_t pixel)
{
    // Row 0 is the bottom one: pixel 0 lies at x = (0.5 - 68) × 0.25 = -16.875 and y = (0.5 - 48)
    // × 0.25 = -11.875. The row must come from whole-number division, before the cast to double.
    return {(double(pixel % kWidth) + 0.5 - kWidth / 2.0) * kPixel,
            (double(pixel / kWidth) + 0.5 - kHeight / 2.0) * kPixel};
}

glm::vec3 NormalOf(uint32_t word)
{
    // Unpacks four signed bytes and drops the last. Rounding to bytes leaves the length slightly
    // off 1, so a caller that needs a unit vector has to normalise.
    const glm::vec4 normal = glm::unpackSnorm4x8(word);
    return glm::vec3(normal);
}

/// A box as the host hands a part over: corners with their packed normals, triangles wound outward.
struct BoxPart
{
    BoxPart(const glm::vec3& min, const glm::vec3& max)
    {
        for (int corner = 0; corner < 8; ++corner)
        {
            // Bit 0 of the corner's number chooses x, bit 1 y and bit 2 z: corner 5 is (max.x,
            // min.y, max.z). The triangle indices below rely on this numbering.
            const glm::vec3 side(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
            const glm::vec3 p = glm::mix(min, max, (side + 1.0f) / 2.0f);
            // The packed normal travels as the bits of a float. A numeric conversion would change
            // them.
            vertices.push_back({p.x, p.y, p.z, std::bit_cast<float>(Qrx::PackNormal(glm::normalize(side)))});
        }
        indices = {0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                   2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5};
    }

    MeshView View() const { return {vertices, indices, {}}; }

    std::vector<StockModel::Vertex> vertices;
    std::vector<uint32_t> indices;
};

/// The height of the stock seen at a pixel of the top view.
double HeightAt(const LucidraMaps& maps, size_t pixel)
{
    // Holds for the orthographic top view only, where depth is linear in z: 0.5 gives 50 - (1 +
    // 49.5) = -0.5. Perspective depth is not linear, so the groove test unprojects instead.
    return kEyeZ - (kNear + (kFar - kNear) * maps.distance[pixel]);
}

/// Whether the segment from `a` to `b` passes the box by.
bool MissesBox(const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& min, const glm::dvec3& max)
{
    // Cuts the segment with the pair of planes of each axis in turn and keeps the share of it that
    // lies between all of them. Starting from 0 to 1 confines the answer to the segment itself,
    // not its whole line.
    double enter = 0.0, leave = 1.0;
    for (int axis = 0; axis < 3; ++axis)
    {
        const double along = b[axis] - a[axis];
        // A segment parallel to the planes would divide by almost zero; it is either between them
        // all along or never. The rays of the top view run along z, so x and y are decided here.
        if (std::abs(along) < 1e-12)
        {
            if (a[axis] < min[axis] || a[axis] > max[axis])
                return true;
            continue;
        }
        const double t0 = (min[axis] - a[axis]) / along, t1 = (max[axis] - a[axis]) / along;
        // The inner min and max put the two crossings in order, whichever way the segment runs.
        enter = std::max(enter, std::min(t0, t1));
        leave = std::min(leave, std::max(t0, t1));
    }
    // Touching the box at a single point leaves `enter` equal to `leave` and counts as a hit.
    return enter > leave;
}

class Lucidra : public GLTest
{
protected:
    Lucidra()
    {
        SetCellSize(m_engine, kCell);
        SetBoxStock(m_engine, kMin, kMax, glm::mat4(1.0f));
    }

    ~Lucidra() override { DestroyEngine(m_engine); }

    // `tool` and `cutter` must describe the same shape, as the engine takes its sweeps from the
    // first and the field is sampled from the second. The model is updated last, once toolpath,
    // colours and field are all set.
    void Load(const ToolProfileRecord& tool, const Analytic::Cutter& cutter, const Path& path) const
    {
        const EngineJob job = EngineJob().Cut(tool, path);
        SetTools(m_engine, job.tools);
        SetToolLinks(m_engine, job.links);
        SetToolpathElements(m_engine, job.elements);
        // The share 1.0 of the last element means that the whole path has been cut.
        SetToolpathPosition(m_engine, job.LastElement(), 1.0f);
        SetElementColors(m_engine, std::vector<ElementColorRun>{{1, job.LastElement() + 1}}, kColors, 0);

        const Analytic::CutStock stock = Analytic::CutStock(Analytic::Box(kMin, kMax)).Cut(cutter, path);
        // The shift by 1.37 cells keeps the samples off the faces of the block, where the field
        // would be exactly zero.
        const glm::vec3 origin = kMin - 1.37f * kCell;
        // The 4 extra cells carry the grid past the block on both sides. Along x, 30 / 0.7 is cut
        // down to 42 and gives 46; sample 45 lies 45 - 1.37 = 43.63 cells from the near face,
        // beyond the far one at 42.86.
        const glm::ivec3 cells = glm::ivec3((kMax - kMin) / kCell) + 4;
        // The sampling and the matrix handed over must place the grid alike: scale by the cell
        // first, then move to the origin.
        SetStockField(m_engine, EncodeCubes([&](const glm::vec3& p) { return stock(origin + kCell * p); }, cells),
                      cells, glm::scale(glm::translate(glm::mat4(1.0f), origin), glm::vec3(kCell)));
        EXPECT_EQ(UpdateStockModel(m_engine), UpdateOutcome::Published);
    }

    void LoadGroove() const
    {
        // A corner radius equal to the cutter's radius makes the end mill a ball.
        Load(EndMillRecord(float(kBall), float(kBall), 20), {Analytic::EndMill(kBall, kBall, 20)}, kGroove);
    }

    // Needs no part: without one the maps are made all the same and only the compare map stays
    // empty. The `&&` keeps the run from starting on a view that was refused.
    LucidraMaps Compare(const CameraView& camera) const
    {
        EXPECT_TRUE(SetLucidraView(m_engine, camera) && RunLucidraCompare(m_engine));
        return *GetLucidraMaps(m_engine);
    }

    // The untouched top is expected in the first colour, gray, and cut surfaces in the second,
    // red.
    const std::vector<glm::vec4> kColors{{0.5f, 0.5f, 0.5f, 1.0f}, {1.0f, 0.0f, 0.0f, 1.0f}};
    // The base class is constructed before this member and destroyed after the destructor's body,
    // so the engine lives wholly within what `GLTest` sets up.
    const EngineHandle m_engine = CreateEngine();
};

// The second image has more pixels than are probed directly, which finds the sweeps through coarser probes first.
TEST_F(Lucidra, ViewsOfAGrooveShowTheTrueCylinder)
{
    LoadGroove();
    const glm::dvec3 eye{3.0, -9.0, 30.0};
    const CameraView perspective{glm::perspective(glm::radians(50.0), double(kWidth) / kHeight, kNear, kFar) *
                                     glm::lookAt(eye, glm::dvec3(0.0), glm::dvec3(0, 1, 0)),
                                 kWidth,
                                 kHeight,
                                 eye,
                                 glm::normalize(-eye),
                                 true};
    const struct
    {
        const char* name;
        CameraView camera;
        // The large view spans only 1921 × 0.0135 = 25.9 by 14.6, all inside the block, so no
        // background can be asked of it.
        size_t leastBackground;
    } views[] = {{"orthographic", TopView(), 1000},
                 {"perspective", perspective, 500},
                 {"large", TopView(1921, 1081, 0.0135), 0}};
    for (const auto& [name, camera, leastBackground] : views)
    {
        SCOPED_TRACE(name);
        const LucidraMaps maps = Compare(camera);
        ASSERT_EQ(maps.width, camera.width);
        ASSERT_EQ(maps.height, camera.height);
        ASSERT_EQ(maps.distance.size(), size_t{camera.width} * camera.height);
        ASSERT_EQ(maps.normal.size(), maps.distance.size());
        ASSERT_EQ(maps.color.size(), maps.distance.size());
        EXPECT_TRUE(maps.compare.empty()) << "the comparison with a part is off";

        const glm::dmat4 clipToWorld = glm::inverse(camera.cameraMatrix);
        // Turns a stored depth of 0 to 1 into the device range of -1 to 1 and goes back to world
        // space. The division by w matters for the perspective view; depths 0 and 1 give the ends
        // of a pixel's ray.
        const auto unproject = [&](const glm::dvec2& device, double depth)
        {
            const glm::dvec4 world = clipToWorld * glm::dvec4(device, 2.0 * depth - 1.0, 1.0);
            return glm::dvec3(world) / world.w;
        };
        // Half the groove's width at the top, z = 0: √(16 - 1) = 3.873, so it runs from y = -1.873
        // to 5.873.
        const double halfGroove = std::sqrt(kBall * kBall - kAxisZ * kAxisZ);
        const uint32_t gray = glm::packUnorm4x8(kColors[0]), red = glm::packUnorm4x8(kColors[1]);
        double worstDepth = 0.0, worstAngle = 0.0;
        size_t groovePixels = 0, topPixels = 0, background = 0, notBackground = 0, wrongColor = 0;
        for (size_t pixel = 0; pixel < maps.distance.size(); ++pixel)
        {
            const glm::dvec2 device{(double(pixel % camera.width) + 0.5) / camera.width * 2.0 - 1.0,
                                    (double(pixel / camera.width) + 0.5) / camera.height * 2.0 - 1.0};
            constexpr double kMargin = 0.5;
            // The box is grown by the margin, so a pixel must be background only when its ray
            // clearly misses the stock. What it then holds is compared exactly.
            if (MissesBox(unproject(device, 0.0), unproject(device, 1.0), kMin - float(kMargin), kMax + float(kMargin)))
            {
                ++background;
                notBackground += maps.distance[pixel] != 1.0f || maps.normal[pixel] != 0 || maps.color[pixel] != 0;
                continue;
            }
            const glm::dvec3 seen = unproject(device, maps.distance[pixel]);
            const double across = seen.y - kGrooveY;
            // The rim of the groove and the borders of the block are left out, since normal and
            // colour jump there.
            const bool nearEdge = std::abs(std::abs(across) - halfGroove) < kMargin || seen.x < kMin.x + kMargin ||
                                  seen.x > kMax.x - kMargin || seen.y < kMin.y + kMargin || seen.y > kMax.y - kMargin;
            // A ray can enter the grown box and still miss the stock. Such pixels are skipped, and
            // the least counts after the loop show that enough surface was seen.
            if (nearEdge || maps.distance[pixel] == 1.0f)
                continue;

            const bool inGroove = std::abs(across) < halfGroove;
            // At 2 from the middle the floor is at 1 - √(16 - 4) = -2.464. The normal points from
            // there to the axis: (0, -2, 3.464) / 4 = (0, -0.5, 0.866).
            const double expectedZ = inGroove ? kAxisZ - std::sqrt(kBall * kBall - across * across) : 0.0;
            const glm::dvec3 expectedNormal =
                inGroove ? glm::normalize(glm::dvec3(0.0, -across, kAxisZ - expectedZ)) : glm::dvec3(0, 0, 1);
            worstDepth = std::max(worstDepth, std::abs(seen.z - expectedZ));
            const double cosine = glm::dot(glm::normalize(glm::dvec3(NormalOf(maps.normal[pixel]))), expectedNormal);
            // Rounding can lift the cosine just above 1, for which `acos` gives NaN.
            worstAngle = std::max(worstAngle, glm::degrees(std::acos(std::min(cosine, 1.0))));
            wrongColor += maps.color[pixel] != (inGroove ? red : gray);
            (inGroove ? groovePixels : topPixels)++;
        }
        EXPECT_GT(groovePixels, 1000u);
        EXPECT_GT(topPixels, 3000u);
        EXPECT_GE(background, leastBackground);
        EXPECT_EQ(notBackground, 0u) << "outside the stock: depth 1.0, normal and colour 0";
        // The limit is 0.014. A flat chord one cell long on radius 4 already strays by 0.7² / 32 =
        // 0.0153, so facets of the cell's size would not do.
        EXPECT_LT(worstDepth, kCell / 50.0);
        EXPECT_LT(worstAngle, 2.0);
        EXPECT_EQ(wrongColor, 0u);
    }
}

TEST_F(Lucidra, TheViewDrawsTheMapsOnceTheCameraHasComeToRest)
{
    LoadGroove();
    const Canvas canvas(kWidth, kHeight);
    glEnable(GL_DEPTH_TEST);
    const CameraView camera = TopView();
    EXPECT_FALSE(RenderView(m_engine, camera)) << "nothing is compared before the camera has rested";
    // Waits at least 10 seconds, 2000 times 5 ms, before giving up. Running out is not reported
    // here but by the assertion that follows.
    for (int wait = 0; !AcknowledgeResults(m_engine) && wait < 2000; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(RenderView(m_engine, camera));
    canvas.Save("LucidraGroove");

    // Columns in the middle; rows counted from the bottom, a quarter millimetre each.
    const auto rowAt = [](double y) { return int(y / kPixel + kHeight / 2.0); };
    // The rows are 2 / 0.25 + 48 = 56 for the groove and -6 / 0.25 + 48 = 24 for the top.
    const glm::ivec3 groove = canvas.At(kWidth / 2, rowAt(kGrooveY)), top = canvas.At(kWidth / 2, rowAt(-6.0));
    EXPECT_GT(groove.r, 2 * groove.g) << "the groove has the colour of its cut";
    EXPECT_GT(top.g, 60);
    EXPECT_NEAR(top.r, top.g, 2);
    EXPECT_EQ(canvas.At(2, 2), glm::ivec3(0)) << "outside the stock";

    // The maps are there and the camera has not moved, yet with the mode at 0 the view is no
    // longer drawn from them.
    SetParameter(m_engine, kLucidraMode, 0);
    EXPECT_FALSE(RenderView(m_engine, camera));
}

// A T-slot cutter leaves an undercut: wings under the top that only peeling shows. The part lies 0.3 under the top, so
// the top is excess material and the floor of the slot, 4 deep, a gouge of 3.7.
TEST_F(Lucidra, TheCompareMapHoldsTheDeviationAndHiddenClassesArePeeledAway)
{
    const Path slot{{-20, 0, 5}, {-20, 0, -4}, {20, 0, -4}};
    // The record's single outline equals two end mills together: a disc of radius 5 and height 2,
    // and a neck of radius 2. With the tip at -4 the wings are hollow from -4 to -2 under material
    // that reaches up to 0.
    Load(ToolThrough({{5, 0}, {5, 2}, {2, 2}, {2, 20}}), {Analytic::EndMill(5, 0, 2), Analytic::EndMill(2, 0, 20)},
         slot);
    const BoxPart part(kMin, {kMax.x, kMax.y, -0.3f});
    SetPartModel(m_engine, part.View(), glm::mat4(1.0f));
    CompareSettings compare{.active = true, .tolerance = 0.1f};
    SetCompareSettings(m_engine, compare);

    const LucidraMaps all = Compare(TopView());
    // The top deviates by 0.3, more than the tolerance of 0.1, so it belongs to the class hidden
    // here. The rays then go on to whatever lies beneath it.
    compare.showAbove = false;
    SetCompareSettings(m_engine, compare);
    const LucidraMaps peeled = Compare(TopView());
    ASSERT_EQ(all.compare.size(), all.distance.size());
    ASSERT_EQ(peeled.compare.size(), peeled.distance.size());

    struct Region
    {
        const char* name;
        double fromY, toY;
        double allHeight, allDeviation, peeledHeight, peeledDeviation;
    };
    constexpr double kNothing = kEyeZ - kFar; // The far plane: no stock seen.
    // Over the neck the floor is open to view both times. Over a wing peeling changes the height
    // from 0 to -4, and beside the slot nothing remains, which reads as the far plane at -50 with
    // a deviation of 0.
    const Region regions[] = {
        {"neck", -1.5, 1.5, -4.0, -3.7, -4.0, -3.7},
        {"wing", 2.5, 4.5, 0.0, 0.3, -4.0, -3.7},
        {"beside", 5.5, 9.5, 0.0, 0.3, kNothing, 0.0},
    };
    for (const Region& region : regions)
    {
        SCOPED_TRACE(region.name);
        size_t pixels = 0;
        double worst[4] = {};
        for (size_t pixel = 0; pixel < all.distance.size(); ++pixel)
        {
            const glm::dvec2 xy = PixelCenter(pixel);
            // The slot is symmetric about y = 0, so each band takes both sides. The bands stay 0.5
            // or more away from the edges at 2, 5 and 10.
            if (std::abs(xy.x) > 11.0 || std::abs(xy.y) < region.fromY || std::abs(xy.y) > region.toY)
                continue;
            ++pixels;
            const double errors[4] = {HeightAt(all, pixel) - region.allHeight, all.compare[pixel] - region.allDeviation,
                                      HeightAt(peeled, pixel) - region.peeledHeight,
                                      peeled.compare[pixel] - region.peeledDeviation};
            for (int k = 0; k < 4; ++k)
                worst[k] = std::max(worst[k], std::abs(errors[k]));
        }
        EXPECT_GT(pixels, 100u);
        EXPECT_LT(worst[0], kCell / 50.0);
        EXPECT_LT(worst[1], 0.005);
        EXPECT_LT(worst[2], kCell / 50.0);
        EXPECT_LT(worst[3], 0.005);
    }
    EXPECT_EQ(all.compare.front(), 0.0f) << "outside the stock";
}

TEST_F(Lucidra, TheHostsViewIsServedWhateverTheScreenShows)
{
    LoadGroove();
    const Canvas canvas(48, 32);
    CameraView screen = TopView();
    // Only the size in pixels changes; the matrix still covers the same 34 by 24.
    screen.width = 48;
    screen.height = 32;
    RenderView(m_engine, screen);
    for (int wait = 0; !AcknowledgeResults(m_engine) && wait < 2000; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(RenderView(m_engine, screen)) << "the screen has maps of its own";

    const LucidraMaps requested = Compare(TopView());
    EXPECT_EQ(requested.width, kWidth);
    EXPECT_EQ(requested.height, kHeight);
    EXPECT_EQ(requested.distance.size(), size_t{kWidth} * kHeight);
    // No wait comes before this call: the request for a map of another size must not have
    // displaced the screen's own.
    EXPECT_TRUE(RenderView(m_engine, screen)) << "and keeps them";
}

TEST_F(Lucidra, TheCompareValueOfAPixelIsCountedFromTheTopLeft)
{
    LoadGroove();
    const BoxPart part(kMin, {kMax.x, kMax.y, -0.3f});
    SetPartModel(m_engine, part.View(), glm::mat4(1.0f));
    SetCompareSettings(m_engine, {.active = true, .tolerance = 0.1f});
    const Canvas canvas(kWidth, kHeight);
    const CameraView camera = TopView();
    float value = 0.0f;
    RenderView(m_engine, camera);
    EXPECT_FALSE(GetLucidraCompareValue(m_engine, 0, 0, &value)) << "before the maps are made";
    for (int wait = 0; !AcknowledgeResults(m_engine) && wait < 2000; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));

    // The floor of the groove lies 2.7 inside the part, the top 0.3 above it; the groove is off the middle.
    const auto rowFromTop = [](double y) { return uint32_t(kHeight / 2.0 - y / kPixel); };
    // Row 48 - 8 = 40 from the top has its centre at y = 1.875, in the groove, and row 56 at y =
    // -2.125, just past the rim. Counted from the bottom, row 56 would fall into the groove and
    // read about -2.7 instead of 0.3.
    ASSERT_TRUE(GetLucidraCompareValue(m_engine, kWidth / 2, rowFromTop(kGrooveY), &value));
    EXPECT_NEAR(value, kAxisZ - kBall + 0.3, 0.005);
    ASSERT_TRUE(GetLucidraCompareValue(m_engine, kWidth / 2, rowFromTop(-kGrooveY), &value));
    EXPECT_NEAR(value, 0.3, 0.005);
    EXPECT_FALSE(GetLucidraCompareValue(m_engine, kWidth, 0, &value)) << "beyond the image";
    EXPECT_FALSE(GetLucidraCompareValue(m_engine, 0, 0, &value)) << "no stock is seen there";
    glEnable(GL_DEPTH_TEST);
    ASSERT_TRUE(RenderView(m_engine, camera));
    canvas.Save("LucidraCompare");
    // The canvas counts its rows from the bottom, so here y is added, where `rowFromTop` subtracts
    // it.
    EXPECT_GT(canvas.At(kWidth / 2, kHeight / 2 + int(kGrooveY / kPixel)).r, 100) << "the gouge in its colour";
    EXPECT_GT(canvas.At(kWidth / 2, kHeight / 2 - int(kGrooveY / kPixel)).b, 100) << "the excess in its colour";

    // Drawing with pixels twice as large is enough to make the view another one; the pixel asked
    // for next did have a value before.
    RenderView(m_engine, TopView(kWidth, kHeight, 2.0 * kPixel));
    EXPECT_FALSE(GetLucidraCompareValue(m_engine, kWidth / 2, rowFromTop(-kGrooveY), &value)) << "the view moved";
}
} // namespace
