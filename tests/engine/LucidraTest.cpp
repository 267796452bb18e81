// The Lucidra maps of the engine: what a camera sees of the exact stock, pixel by pixel.

#include "Quarrix/Source/engine/QRX_API.h"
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

constexpr float kCell = 0.7f;
constexpr glm::vec3 kMin{-15.0f, -10.0f, -8.0f};
constexpr glm::vec3 kMax{15.0f, 10.0f, 0.0f};

// A ball cutter of radius 4 drawn along x with its tip 3 below the top leaves a groove that is a cylinder about the
// line y = 2, z = 1. It lies off the middle, so that an image upside down would show.
constexpr double kBall = 4.0;
constexpr double kGrooveY = 2.0;
constexpr double kAxisZ = 1.0;
const Path kGroove{{-20, kGrooveY, kAxisZ - kBall}, {20, kGrooveY, kAxisZ - kBall}};

// Straight down, orthographic, a quarter millimetre a pixel.
constexpr uint32_t kWidth = 136;
constexpr uint32_t kHeight = 96;
constexpr double kPixel = 0.25;
constexpr double kEyeZ = 50.0, kNear = 1.0, kFar = 100.0;

CameraView TopView()
{
    const double halfWidth = kWidth * kPixel / 2.0, halfHeight = kHeight * kPixel / 2.0;
    const glm::dmat4 projection = glm::ortho(-halfWidth, halfWidth, -halfHeight, halfHeight, kNear, kFar);
    const glm::dmat4 view = glm::lookAt(glm::dvec3(0, 0, kEyeZ), glm::dvec3(0.0), glm::dvec3(0, 1, 0));
    return {projection * view, kWidth, kHeight, {0, 0, kEyeZ}, {0, 0, -1}, false};
}

/// The centre of a pixel in world x and y.
glm::dvec2 PixelCenter(size_t pixel)
{
    return {(double(pixel % kWidth) + 0.5 - kWidth / 2.0) * kPixel,
            (double(pixel / kWidth) + 0.5 - kHeight / 2.0) * kPixel};
}

glm::vec3 NormalOf(uint32_t word)
{
    const glm::vec4 normal = glm::unpackSnorm4x8(word);
    return glm::vec3(normal);
}

class Lucidra : public GLTest
{
protected:
    Lucidra()
    {
        SetCellSize(m_engine, kCell);
        SetBoxStock(m_engine, kMin, kMax, glm::mat4(1.0f));
        const EngineJob job = EngineJob().Cut(EndMillRecord(float(kBall), float(kBall), 20), kGroove);
        SetTools(m_engine, job.tools);
        SetToolLinks(m_engine, job.links);
        SetToolpathElements(m_engine, job.elements);
        SetToolpathPosition(m_engine, job.LastElement(), 1.0f);
        SetElementColors(m_engine, std::vector<ElementColorRun>{{1, job.LastElement() + 1}}, kColors, 0);

        const Analytic::CutStock stock =
            Analytic::CutStock(Analytic::Box(kMin, kMax)).Cut({Analytic::EndMill(kBall, kBall, 20)}, kGroove);
        const glm::vec3 origin = kMin - 1.37f * kCell;
        const glm::ivec3 cells = glm::ivec3((kMax - kMin) / kCell) + 4;
        SetStockField(m_engine, EncodeCubes([&](const glm::vec3& p) { return stock(origin + kCell * p); }, cells),
                      cells, glm::scale(glm::translate(glm::mat4(1.0f), origin), glm::vec3(kCell)));
        EXPECT_EQ(UpdateStockModel(m_engine), UpdateOutcome::Published);
    }

    ~Lucidra() override { DestroyEngine(m_engine); }

    LucidraMaps Compare(const CameraView& camera) const
    {
        EXPECT_TRUE(SetLucidraView(m_engine, camera) && RunLucidraCompare(m_engine));
        return *GetLucidraMaps(m_engine);
    }

    const std::vector<glm::vec4> kColors{{0.5f, 0.5f, 0.5f, 1.0f}, {1.0f, 0.0f, 0.0f, 1.0f}};
    const EngineHandle m_engine = CreateEngine();
};

TEST_F(Lucidra, AnOrthographicViewOfAGrooveShowsTheTrueCylinder)
{
    const LucidraMaps maps = Compare(TopView());
    ASSERT_EQ(maps.width, kWidth);
    ASSERT_EQ(maps.height, kHeight);
    ASSERT_EQ(maps.distance.size(), size_t{kWidth} * kHeight);
    ASSERT_EQ(maps.normal.size(), maps.distance.size());
    ASSERT_EQ(maps.color.size(), maps.distance.size());
    EXPECT_TRUE(maps.compare.empty()) << "the comparison with a part is off";

    const double halfGroove = std::sqrt(kBall * kBall - kAxisZ * kAxisZ);
    const uint32_t gray = glm::packUnorm4x8(kColors[0]), red = glm::packUnorm4x8(kColors[1]);
    double worstDepth = 0.0, worstAngle = 0.0;
    size_t groovePixels = 0, topPixels = 0, background = 0, notBackground = 0, wrongColor = 0;
    for (size_t pixel = 0; pixel < maps.distance.size(); ++pixel)
    {
        const glm::dvec2 xy = PixelCenter(pixel);
        const double margin = 2.0 * kPixel;
        if (xy.x < kMin.x - margin || xy.x > kMax.x + margin || xy.y < kMin.y - margin || xy.y > kMax.y + margin)
        {
            ++background;
            notBackground += maps.distance[pixel] != 1.0f || maps.normal[pixel] != 0 || maps.color[pixel] != 0;
            continue;
        }
        const double across = xy.y - kGrooveY;
        const bool nearEdge = std::abs(std::abs(across) - halfGroove) < 0.5 || xy.x < kMin.x + margin ||
                              xy.x > kMax.x - margin || xy.y < kMin.y + margin || xy.y > kMax.y - margin;
        if (nearEdge)
            continue;

        const bool inGroove = std::abs(across) < halfGroove;
        const double expectedZ = inGroove ? kAxisZ - std::sqrt(kBall * kBall - across * across) : 0.0;
        const glm::dvec3 expectedNormal =
            inGroove ? glm::normalize(glm::dvec3(0.0, -across, kAxisZ - expectedZ)) : glm::dvec3(0, 0, 1);
        const double z = kEyeZ - (kNear + (kFar - kNear) * maps.distance[pixel]);
        worstDepth = std::max(worstDepth, std::abs(z - expectedZ));
        const double cosine = glm::dot(glm::normalize(glm::dvec3(NormalOf(maps.normal[pixel]))), expectedNormal);
        worstAngle = std::max(worstAngle, glm::degrees(std::acos(std::min(cosine, 1.0))));
        wrongColor += maps.color[pixel] != (inGroove ? red : gray);
        (inGroove ? groovePixels : topPixels)++;
    }
    EXPECT_GT(groovePixels, 2000u);
    EXPECT_GT(topPixels, 4000u);
    EXPECT_GT(background, 1000u);
    EXPECT_EQ(notBackground, 0u) << "outside the stock: depth 1.0, normal and colour 0";
    EXPECT_LT(worstDepth, kCell / 50.0);
    EXPECT_LT(worstAngle, 2.0);
    EXPECT_EQ(wrongColor, 0u);
}

TEST_F(Lucidra, TheViewDrawsTheMapsOnceTheCameraHasComeToRest)
{
    const Canvas canvas(kWidth, kHeight);
    glEnable(GL_DEPTH_TEST);
    const CameraView camera = TopView();
    EXPECT_FALSE(RenderView(m_engine, camera)) << "nothing is compared before the camera has rested";
    for (int wait = 0; !AcknowledgeResults(m_engine) && wait < 2000; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(RenderView(m_engine, camera));
    canvas.Save("LucidraGroove");

    // Columns in the middle; rows counted from the bottom, a quarter millimetre each.
    const auto rowAt = [](double y) { return int(y / kPixel + kHeight / 2.0); };
    const glm::ivec3 groove = canvas.At(kWidth / 2, rowAt(kGrooveY)), top = canvas.At(kWidth / 2, rowAt(-6.0));
    EXPECT_GT(groove.r, 2 * groove.g) << "the groove has the colour of its cut";
    EXPECT_GT(top.g, 60);
    EXPECT_NEAR(top.r, top.g, 2);
    EXPECT_EQ(canvas.At(2, 2), glm::ivec3(0)) << "outside the stock";

    SetParameter(m_engine, kLucidraMode, 0);
    EXPECT_FALSE(RenderView(m_engine, camera));
}
} // namespace
