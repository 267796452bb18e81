/*
 * Draws a small cube with the stock painter and reads single pixels back to check colours, the
 * deviation under the cursor and the stencil marks of a section. The cube comes as a mesh and as
 * cube records from a settled rig, and both forms must meet the same expectations for one colour
 * and for sections. A last test drives the timer that decides whether drawing cubes is slow, with
 * made-up times and no drawing.
 */
#include "Ostrel/stock/StockPainter.h"
#include "Ostrel/camera/Camera.h"
#include "Ostrel/geometry/Mesh.h"
#include "Ostrel/stock/field/CubeExtractor.h"
#include "tests/stock/CutRig.h"
#include "tests/support/GLTest.h"
#include "tests/support/Solids.h"

namespace Ostrel
{
namespace
{

using namespace std::chrono_literals;

/// A cube that fills the middle half of the picture, one unit to a pixel. Its deviation is its y, in units of 2 mm.
class StockPainterTest : public Testing::GLTest
{
protected:
    static constexpr int kSize = 40;

    StockPainterTest()
    {
        IndexedMesh cube(Testing::BoxSoup(glm::dvec3(-10.0), glm::dvec3(10.0)));
        std::vector<ScalarVertex> vertices;
        std::vector<Qrx::StockInstanceData> records;
        for (const glm::vec3& position : cube.positions)
            vertices.push_back({position, position.y});
        // One record per triangle, in the order of the cube's triangles. The cube is still read
        // here, so moving it into the mesh has to come last.
        for (std::size_t triangle = 0; triangle < cube.TriangleCount(); ++triangle)
            records.push_back({std::apply(PackFaceNormal, cube.Corners(triangle)), 0xFFFFFFFF});
        mesh = Mesh(std::move(vertices), std::move(records), std::move(cube), false);

        // A scale of 0.05 maps 40 units to the clip range of 2, so pixel column x + 20 shows the
        // world's x. The negated z makes the face at z = 10 the nearest.
        camera.camMatrix = glm::dmat4(glm::dmat3(0.05, 0, 0, 0, 0.05, 0, 0, 0, -0.05));
        glEnable(GL_DEPTH_TEST);
    }

    static int StencilAt(int x, int y)
    {
        std::uint8_t stencil = 0;
        glReadPixels(x, y, 1, 1, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, &stencil);
        return stencil;
    }

    Testing::Canvas canvas{kSize, kSize};
    Camera camera{nullptr, kSize, kSize, {0, 0, 500}, 45};
    // The good band is 6 mm give or take 4, so from 2 to 10 mm; less is red and more is blue.
    StockStyle style{.minColor = {1, 0, 0}, .goodColor = {0, 1, 0}, .maxColor = {0, 0, 1}, .tolerance = 4, .offset = 6};
    StockPainter painter;
    Mesh mesh;
};

TEST_F(StockPainterTest, ColoursTheBandAndReadsTheDeviationUnderTheCursor)
{
    camera.cursor = {20.0, 12.0};
    // The cursor counts rows from the top: row 12 is row 27 from the bottom, whose centre lies at
    // y = 7.5, and 7.5 * 2 mm gives 15.
    EXPECT_NEAR(painter.DrawMesh(mesh, 2.0f, style, camera, std::nullopt).value(), 15.0f, 1e-3f);
    EXPECT_GT(canvas.At(20, 20).r, 150) << "1 mm";
    EXPECT_GT(canvas.At(20, 21).g, 150) << "3 mm";
    EXPECT_GT(canvas.At(20, 24).g, 150) << "9 mm";
    EXPECT_GT(canvas.At(20, 25).b, 150) << "11 mm";

    canvas.Clear();
    style.classesShown.z = false;
    // The class above the band is hidden and the cursor's 15 mm belong to it, so there is neither
    // a colour nor a deviation to report.
    EXPECT_FALSE(painter.DrawMesh(mesh, 2.0f, style, camera, std::nullopt));
    EXPECT_EQ(canvas.At(20, 25), glm::ivec3(0));
}

TEST_F(StockPainterTest, DrawsCubesAndMeshesInOneColourWhenAsked)
{
    // The same cube, as the cube records of a stock field and as a mesh with white cuts.
    Testing::CutRig rig(glm::vec3(-10), glm::vec3(10));
    rig.Settle();
    CubeExtractor cubes;
    ASSERT_TRUE(cubes.ExtractCubes(rig.record.Field(), true));
    style.colors.fill({0.0f, 0.0f, 1.0f, 1.0f});
    style.oneColor = {1.0f, 1.0f, 0.0f};

    for (const bool inOneColor : {false, true})
    {
        style.inOneColor = inOneColor;
        const auto expectColour = [&](const char* name)
        {
            const glm::ivec3 middle = canvas.At(20, 20);
            canvas.Save(std::string("StockInOneColour_") + name + (inOneColor ? "_one" : "_cuts"));
            // A pixel left black would pass the one-colour check below, so brightness is checked
            // as well.
            EXPECT_GT(middle.r + middle.g + middle.b, 150) << name << " is lit";
            if (inOneColor)
                EXPECT_TRUE(middle.b < 20 && std::abs(middle.r - middle.g) < 8)
                    << name << ": " << middle.r << " " << middle.g << " " << middle.b;
            else
                EXPECT_TRUE(name == std::string("mesh") ? middle.r == middle.b : middle.r < 20 && middle.b > 100)
                    << name << ": " << middle.r << " " << middle.g << " " << middle.b;
        };

        canvas.Clear();
        painter.DrawCubes(cubes, rig.record.Field(), style, camera, std::nullopt);
        expectColour("cubes");
        canvas.Clear();
        painter.DrawMesh(mesh, std::nullopt, style, camera, std::nullopt);
        expectColour("mesh");
    }
}

TEST_F(StockPainterTest, MarksWhereASectionOpensTheStock)
{
    // The same cube as a mesh and as the cube records of a stock field.
    Testing::CutRig rig(glm::vec3(-10), glm::vec3(10));
    rig.Settle();
    CubeExtractor cubes;
    ASSERT_TRUE(cubes.ExtractCubes(rig.record.Field(), true));
    // The plane opens the cube where x + z > 10. Column 5 misses the cube, 15 shows the untouched
    // front face, and 25 looks at the opened part, which is marked with 1.
    const SectionPlane section{{0, 0, 10}, glm::normalize(glm::vec3(1, 0, 1))};
    for (const bool asCubes : {false, true})
    {
        canvas.Clear();
        if (asCubes)
            painter.DrawCubes(cubes, rig.record.Field(), style, camera, section);
        else
            painter.DrawMesh(mesh, std::nullopt, style, camera, section);
        EXPECT_EQ(StencilAt(5, 20), 0) << asCubes;
        EXPECT_EQ(StencilAt(15, 20), 0) << asCubes;
        EXPECT_EQ(StencilAt(25, 20), 1) << asCubes;
    }
}

TEST(CubeDrawTimer, ThreeSlowDrawsOrOneQuickOneDecide)
{
    CubeDrawTimer timer;
    timer.NoteGrid(1000);
    // 10 ms does not count as quick, so the timer goes on measuring until the third draw and then
    // settles on slow.
    for (const auto time : {30ms, 10ms, 30ms})
    {
        EXPECT_TRUE(timer.IsMeasuring());
        timer.Record(time);
    }
    EXPECT_TRUE(timer.CubesAreSlow());

    timer.NoteGrid(2000);
    EXPECT_FALSE(timer.IsMeasuring()) << "a larger grid is no quicker";
    // A smaller grid reopens the question, and 7 ms settles it although the draw before took 100
    // ms.
    timer.NoteGrid(500);
    timer.Record(100ms);
    timer.Record(7ms);
    EXPECT_FALSE(timer.IsMeasuring() || timer.CubesAreSlow());
}

} // namespace
} // namespace Ostrel
