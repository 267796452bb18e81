/*
 * Renders small scenes with OpenGL and checks what lies under given pixels: surface depths,
 * pivots, toolpath points and overlay colours. Where a test presents a block, its depth is
 * captured and the canvas then cleared, so later queries can only be answered from the captured
 * copy. The camera has no input context here; tests write its cursor or pass pixels. Cursors count
 * rows from the top, canvas pixels from the bottom.
 */
#include "Ostrel/camera/AxesIndicator.h"
#include "Ostrel/camera/BoxRenderer.h"
#include "Ostrel/camera/Camera.h"
#include "Ostrel/camera/SelectionRenderer.h"
#include "Ostrel/geometry/Mesh.h"
#include "Ostrel/geometry/VertexAttributes.h"
#include "Platform/GlWindow.h"
#include "tests/support/GLTest.h"
#include "tests/support/Solids.h"

#include <glm/gtc/matrix_transform.hpp>

using namespace Ostrel;
using namespace Testing;

namespace
{

constexpr int kWidth = 600, kHeight = 400;

/// A front view in which a pixel is one unit, with the world's origin at the window's centre.
class FrontView : public GLTest
{
protected:
    FrontView()
    {
        const Qrx::AABB box{glm::vec3(-200), glm::vec3(200)};
        m_camera.SetStandardView(StandardView::Front, box, false);
        m_camera.SetSceneBox(box);
        glEnable(GL_DEPTH_TEST);
    }

    /// Draws a block, and then spoils the depth buffer as a swap may.
    void Present(glm::dvec3 min, glm::dvec3 max)
    {
        Mesh block(BoxSoup(min, max));
        block.sharpEdgeLines.clear();
        block.Upload();
        block.Draw(ProgramCache::GetGraphicsProgram("box.vert", "box.frag"), m_camera.Uniforms(), false);
        m_camera.CaptureDepth();
        m_canvas.Clear();
    }

    glm::ivec3 ColourAt(int x, int y) const { return m_canvas.At(x + kWidth / 2, y + kHeight / 2); }

    Canvas m_canvas{kWidth, kHeight};
    Camera m_camera{nullptr, kWidth, kHeight, {100, 200, 400}, 45.0f};
};

TEST_F(FrontView, ThePivotLiesOnTheFaceUnderTheCursorUpToTheWindowsEdge)
{
    for (const bool perspective : {false, true})
    {
        m_camera.perspective = perspective;
        m_camera.UpdateMatrices();
        Present({-900, -900, -50}, {900, 900, 30});
        m_camera.UpdateMatrices(0.0f, 0.0f); // picking must not depend on later clip distances

        for (const glm::dvec2 cursor :
             {glm::dvec2(250, 100), {0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth + 40, kHeight}})
        {
            m_camera.cursor = cursor;
            const glm::dvec3 pivot = m_camera.SetPivotUnderCursor({});
            EXPECT_NEAR(pivot.z, 30.0, 1e-3);

            // The pivot must project back onto the cursor, also for the last one, which lies
            // outside the window at (640, 400).
            const glm::dvec4 clip = m_camera.camMatrix * glm::dvec4(pivot, 1.0);
            EXPECT_LT(glm::distance(glm::dvec2(clip) / clip.w, m_camera.ToDevice(cursor)), 1e-6);
        }
    }
}

TEST_F(FrontView, DepthIsReadExactlyAtThePixelAndWidelyAroundIt)
{
    Present({295, 195, 0}, {900, 900, 30}); // the five by five pixels of the upper right corner
    // The cursor, whether its exact pixel has a depth, and whether the wide search finds one. From
    // (500, 100) the search still reaches the block 95 pixels away; from (400, 100) it does not. A
    // cursor far outside the window finds nothing either.
    const std::tuple<glm::dvec2, bool, bool> cases[] = {{{595, 4}, true, true},     {{594, 4}, false, true},
                                                        {{595, 5}, false, true},    {{500, 100}, false, true},
                                                        {{400, 100}, false, false}, {{-5000, 9000}, false, false}};
    for (const auto& [cursor, exact, wide] : cases)
    {
        m_camera.cursor = cursor;
        EXPECT_EQ(m_camera.ReadDepthUnderCursor(true, false).has_value(), wide) << cursor.x;
        EXPECT_EQ(m_camera.ReadDepthUnderCursor(false, false).has_value(), exact) << cursor.x;
    }

    m_camera.nearDistance = 1.0;
    m_camera.farDistance = 101.0;
    m_camera.pivotDistance = 51.0;
    // The cursor is still the far one, so no depth is found, and the second argument asks for an
    // estimate from the clip and pivot distances instead.
    EXPECT_DOUBLE_EQ(*m_camera.ReadDepthUnderCursor(true, true), 0.745);
}

TEST_F(FrontView, TheDepthOfAMultisampledWindowOutlivesItsSwap)
{
    // Kept so that the test's own window can be made current again once the other one is
    // destroyed; later tests draw there.
    Platform::GlWindow* const testWindow = Platform::CurrentGlWindow();
    {
        const auto window = Platform::GlWindow::Create({.size = {64, 48}, .samples = 4});
        ASSERT_TRUE(window && window->MakeCurrent());
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        glScissor(10, 20, 1, 1);
        glClearDepth(0.25);
        glClear(GL_DEPTH_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);

        DepthSnapshot depth;
        depth.Capture({64, 48});
        window->SwapBuffers();
        // The clear value is still 0.25 and the scissor is off, so the whole live buffer now holds
        // 0.25. Were the snapshot to read from it, the second area below, which begins one column
        // beside the marked pixel, would not come back empty.
        glClear(GL_DEPTH_BUFFER_BIT);
        EXPECT_NEAR(depth.Nearest({10, 20}, {1, 1}).value_or(1.0), 0.25, 1e-6);
        EXPECT_FALSE(depth.Nearest({11, 0}, {99, 99}));
        EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
    }
    testWindow->MakeCurrent();
}

TEST_F(FrontView, AHoveredMoveIsThePivotUnlessASurfaceHidesIt)
{
    Present({-50, -50, -50}, {50, 50, 0});
    // The hovered point is given in toolpath coordinates; this moves it 100 back in the world.
    m_camera.toolpathModel = glm::translate(glm::dmat4(1.0), {0, 0, -100});
    m_camera.cursor = {kWidth / 2, kHeight / 2};

    // The eye is 483 away, so the margin is 9.7.
    EXPECT_EQ(m_camera.FindPivot(glm::dvec3(0, 0, 91)), glm::dvec3(0, 0, -9));
    // Here 90 becomes -10, deeper behind the face at 0 than the margin allows, so the pivot falls
    // on the surface.
    EXPECT_NEAR(m_camera.FindPivot(glm::dvec3(0, 0, 90)).z, 0.0, 1e-3);
    m_camera.cursor = {10, 10};
    EXPECT_FALSE(m_camera.IsMoveOccluded(glm::dvec3(0, 0, -5000)));

    // Over the background the surface is reckoned to lie where the pivot distance puts it: a tool point beyond that is
    // not the pivot, one before it is.
    const glm::dvec3 estimated = m_camera.FindPivot({});
    const glm::dvec3 halfway = 0.5 * (m_camera.pose.eye + estimated);
    const glm::dmat4 toToolpath = glm::inverse(m_camera.toolpathModel);
    EXPECT_LT(glm::distance(m_camera.FindPivot(glm::dvec3(0, 0, -5000)), estimated), 1e-6);
    EXPECT_LT(glm::distance(m_camera.FindPivot(glm::dvec3(toToolpath * glm::dvec4(halfway, 1.0))), halfway), 1e-6);

    // A measure ends on the hovered tool point that nothing hides, not on a depth that nothing in the scene is at.
    EXPECT_EQ(m_camera.FindPointUnderCursor(glm::dvec3(0, 0, -5000)), glm::dvec3(0, 0, -5100));
    EXPECT_LT(glm::distance(m_camera.FindPointUnderCursor({}), estimated), 1e-6);
}

TEST_F(FrontView, TheZoomRectangleComesToFillTheWindow)
{
    for (const bool perspective : {false, true})
    {
        m_camera.perspective = perspective;
        m_camera.UpdateMatrices();
        Present({-900, -900, -50}, {900, 900, 30});
        // The slab fills the window and faces the camera, so the depth of any pixel serves for
        // this corner.
        const glm::vec3 corner = m_camera.ScreenToWorld(kWidth, 0.25 * kHeight, m_camera.ReadDepthAt(0, 20));

        m_camera.ZoomToRectangle({0.3, 0.3}, {0.3, 0.3});
        EXPECT_FALSE(m_camera.animation);
        // The corners may come in either order. Width and height are both half the window's, so
        // the proportions fit and the upper right corner, (1, 0.25), lands at (1, 1) in device
        // coordinates.
        m_camera.ZoomToRectangle({1.0, 0.25}, {0.5, 0.75});
        m_camera.FinishAnimation();
        m_camera.UpdateMatrices();

        const glm::dvec4 clip = m_camera.camMatrix * glm::dvec4(corner, 1.0);
        EXPECT_LT(glm::distance(glm::dvec2(clip) / clip.w, glm::dvec2(1.0)), 1e-4);
        m_camera.SetStandardView(StandardView::Front, m_camera.sceneBox, false);
    }
}

TEST_F(FrontView, TheNearestToolpathPointIsPickedAndMarked)
{
    constexpr float kRapid = 0.1f, kFeed = 1.1f;
    const std::vector<ToolpathVertex> points{{{0, 0, 0}, kFeed, 0},   {{5, 0, 0}, kFeed, 1},
                                             {{100, 0, 0}, kFeed, 2}, {{100, 0, 9}, kFeed, 4},
                                             {{100, 0, 9}, kFeed, 3}, {{-299.5f, -199.5f, 0}, kRapid, 5}};
    Qrx::VertexArray path;
    SetVertices(path, points);

    SelectionRenderer selection;
    const auto pick = [&](int x, int y, SelectionRenderer::VertexRange range = {0, 6})
    {
        selection.PickPoint(m_camera, x, y, path, std::array{range});
        return selection.PickedMove();
    };
    EXPECT_EQ(pick(301, 200), 0u);
    // This is three pixels from x = 0 and two from x = 5, so move 1 wins until the range below
    // leaves only the first vertex.
    EXPECT_EQ(pick(303, 200), 1u);
    EXPECT_EQ(pick(303, 200, {0, 1}), 0u);
    // Three vertices share this pixel. Those at z = 9 lie nearer to the eye than move 2 at z = 0,
    // and of moves 4 and 3 at the same place the later vertex wins.
    EXPECT_EQ(pick(400, 200), 3u);
    EXPECT_EQ(pick(350, 200), std::nullopt);
    EXPECT_EQ(pick(kWidth, 200), std::nullopt);
    EXPECT_EQ(pick(0, kHeight - 1), 5u);
    EXPECT_EQ(ColourAt(0, 0), glm::ivec3(0));

    glViewport(0, 0, kWidth / 2, kHeight / 2); // as the frame before a resize left it
    EXPECT_EQ(pick(400, 200), 3u);
    EXPECT_EQ(pick(0, kHeight - 1), 5u);

    // This is a kFeed point: the first flag alone leaves it unmarked, the second alone marks it in
    // white.
    selection.SetSelectedPoints({points[0]});
    selection.Draw(m_camera, true, false);
    EXPECT_EQ(ColourAt(0, 0), glm::ivec3(0));
    selection.Draw(m_camera, false, true);
    EXPECT_EQ(ColourAt(0, 0), glm::ivec3(255));
}

TEST_F(FrontView, OverlaysAppearWhereTheirFramesAre)
{
    BoxRenderer box;
    // The extra half puts the line through the centre of pixel 100.
    box.SetVertices(Qrx::AABB{glm::vec3(-100.5f), glm::vec3(100.5f)}.EdgeVertices());
    box.ownColour = {1, 0, 1, 1};
    box.Draw(m_camera, 1.0f);
    EXPECT_EQ(ColourAt(100, 0), glm::ivec3(0));
    box.visible = true;
    box.Draw(m_camera, 1.0f);
    EXPECT_EQ(ColourAt(100, 0), glm::ivec3(255, 0, 255));

    // A quarter turn about z: x points up and y to the left. The arrows are 400 / 30 long.
    AxesIndicator axes = AxesIndicator::ForView();
    axes.SetTransform(glm::rotate(glm::translate(glm::mat4(1.0f), {50, 50, 0}), glm::half_pi<float>(), {0, 0, 1}));
    axes.Draw(m_camera, true);
    axes.Draw(m_camera, false);

    // A factor of two tells red from green in spite of shading; black gives a blank.
    const auto dominant = [](const glm::ivec3& c) { return c.r > 2 * c.g ? 'x' : c.g > 2 * c.r ? 'y' : ' '; };
    EXPECT_EQ(dominant(ColourAt(50, 60)), 'x');
    EXPECT_EQ(dominant(ColourAt(39, 50)), 'y');
    // Fifteen up is past the arrow's tip at 13.3.
    EXPECT_EQ(dominant(ColourAt(50, 65)), ' ');
    // These are window pixels, not centred ones: a second set of axes near the lower left corner
    // has to show the same quarter turn.
    EXPECT_EQ(dominant(m_canvas.At(44, 60)), 'x');
    EXPECT_EQ(dominant(m_canvas.At(28, 44)), 'y');

    m_camera.Orbit(-30.0, 35.0);
    // From here on nothing is compared; the overlays are only saved as a picture, seen from the
    // turned camera.
    m_canvas.Clear();
    box.Draw(m_camera, 1.0f);
    axes.Draw(m_camera, true);
    axes.Draw(m_camera, false);
    m_canvas.Save("overlays");
}

} // namespace
