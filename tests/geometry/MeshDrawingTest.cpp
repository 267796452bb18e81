/*
 * Renders small meshes into a canvas and judges the picture by the pixels where chosen world
 * points land, and checks that a mesh can still be exported once uploaded. Draw stores the camera
 * in the fixture and renders; SeenAt projects with that same camera, so it must follow the Draw
 * whose picture it reads.
 */
#include "Ostrel/geometry/Mesh.h"
#include "Ostrel/host/ErrorList.h"
#include "tests/support/GLTest.h"
#include "tests/support/Solids.h"

#include <glm/gtc/matrix_transform.hpp>

using namespace Ostrel;
using namespace Testing;

namespace
{

constexpr int kSize = 400;
const glm::dvec3 kEye(30, 40, 50);

class MeshDrawing : public GLTest
{
protected:
    void Draw(Mesh& mesh, const glm::dmat4& projection)
    {
        m_camera.camMatrix = projection * glm::lookAt(kEye, glm::dvec3(0.0), glm::dvec3(0, 1, 0));
        m_camera.camPos = kEye;

        const ShaderProgram program = ProgramCache::GetGraphicsProgram("machine.vert", "machine.frag");
        program.Set("color", glm::vec3(1.0f, 0.8f, 0.4f)).Set("lightColor", glm::vec4(1.0f)).Set("dim", 1.0f);
        program.Set("lightDir", glm::vec3(kEye));
        m_canvas.Clear();
        glEnable(GL_DEPTH_TEST);
        mesh.Upload();
        mesh.Draw(program, m_camera, false);
    }

    /// What shows at a point: '-' for an edge line within a pixel, else '#' for a face or ' ' for the background.
    char SeenAt(const glm::dvec3& point) const
    {
        // camMatrix already holds projection and view, so the model matrix here is the identity.
        // The conversion to ivec2 drops the depth and cuts off the fraction.
        const glm::ivec2 pixel =
            glm::project(point, glm::dmat4(1.0), m_camera.camMatrix, glm::ivec4(0, 0, kSize, kSize));
        for (int i = 0; i < 9; ++i)
        {
            if (const glm::ivec3 colour = m_canvas.At(pixel.x + i % 3 - 1, pixel.y + i / 3 - 1);
                colour.r < 30 && colour.b < 30)
                return '-';
        }
        return m_canvas.At(pixel.x, pixel.y).b == 255 ? ' ' : '#';
    }

    Canvas m_canvas{kSize, kSize, {0, 0, 1, 1}};
    CameraUniforms m_camera;
};

TEST_F(MeshDrawing, SharpEdgesAreUnbrokenInFrontAndHiddenBehind)
{
    Mesh mesh(BoxSoup(glm::dvec3(-10), glm::dvec3(10), 3));
    for (const glm::dmat4& projection :
         {glm::ortho(-20.0, 20.0, -20.0, 20.0, -5000.0, 5000.0), glm::perspective(0.6, 1.0, 0.1, 200.0)})
    {
        Draw(mesh, projection);
        for (double t = -8.0; t <= 8.0; t += 0.25)
        {
            EXPECT_EQ(SeenAt({t, 10, 10}), '-');
            EXPECT_EQ(SeenAt({10, t, 10}), '-');
            EXPECT_EQ(SeenAt({10, 10, t}), '-');
        }
        // No line may show inside a face, and the back edge at x = z = -10 must stay behind the
        // faces in front of it.
        EXPECT_EQ(SeenAt({0, 10, 0}), '#');
        EXPECT_EQ(SeenAt({-10, 2, -10}), '#');
    }
    m_canvas.Save("mesh-sharp-edges");
}

TEST_F(MeshDrawing, TheCuttingPlaneTakesFacesAndEdgesAway)
{
    Mesh mesh(BoxSoup(glm::dvec3(0), glm::dvec3(20)));
    mesh.model = glm::translate(glm::mat4(1.0f), glm::vec3(-10));
    mesh.cuttingPlaneEnabled = true;
    mesh.cuttingPlaneDirection = {0, 1, 0};
    // The plane applies after the model matrix: the box then spans -10 to 10 and keeps what is
    // below y = -2. In its own coordinates, 0 to 20, nothing would be left.
    mesh.cuttingPlaneOrigin = {0, -2, 0};

    // Enabled beforehand to show that a draw with a plane leaves the stencil test on.
    glEnable(GL_STENCIL_TEST);
    Draw(mesh, glm::ortho(-20.0, 20.0, -20.0, 20.0, -100.0, 100.0));
    EXPECT_TRUE(glIsEnabled(GL_STENCIL_TEST));
    m_canvas.Save("mesh-cut");
    // The view runs along (-3, -4, -5), so the sight line through (-5, 10, -5) reaches the cut's
    // level at (-14, -2, -20), outside the box, and meets background.
    EXPECT_EQ(SeenAt({0, 10, -10}), ' ');
    EXPECT_EQ(SeenAt({-5, 10, -5}), ' ');
    EXPECT_EQ(SeenAt({10, -6, 10}), '-');

    // The program is shared, so a mesh without a plane that is drawn next must not inherit this one's.
    Mesh whole(BoxSoup(glm::dvec3(-10), glm::dvec3(10)));
    Draw(whole, glm::ortho(-20.0, 20.0, -20.0, 20.0, -100.0, 100.0));
    EXPECT_EQ(SeenAt({-5, 10, -5}), '#');
    EXPECT_EQ(SeenAt({0, 10, -10}), '-');
}

TEST_F(MeshDrawing, AStockCanStillBeExportedAfterItsUpload)
{
    const IndexedMesh triangle({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    Mesh stock(std::vector<ScalarVertex>(3), {{.normal = 0, .colour = 0x01020304}}, triangle, true);
    stock.Upload();

    std::vector<SimTriangle> exported;
    stock.GetSimTriangles(exported, {1, 2, 3}, glm::scale(glm::mat4(1.0f), glm::vec3(2.0f)));
    ASSERT_EQ(exported.size(), 1u);
    // The matrix applies before the offset: 2 * 1 + 1 = 3, where the other order would give 4.
    EXPECT_EQ(exported[0].corners[1][0], 3.0f);
    EXPECT_EQ(exported[0].flags[1], 4);

    // A mesh built from the triangle alone has no instance data, so the export empties the list
    // and reports an error.
    Mesh(triangle).GetSimTriangles(exported, {}, glm::mat4(1.0f));
    EXPECT_TRUE(exported.empty());
    const ErrorArray errors = TakeErrors();
    ASSERT_EQ(errors.count, 1u);
    EXPECT_TRUE(errors.items[0].message == std::u16string(u"Insufficient instance data for number of triangles"));
    DestroyErrors(errors);
}

} // namespace
