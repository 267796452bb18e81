// The view's toolpath and its drawing: when the path is uploaded and handed over again, which operations the picture
// shows, and how much of the window the path covers. A context is needed for the renderer; a view is not.

#include "Ostrel/render/ViewToolpath.h"

#include "Ostrel/camera/Camera.h"
#include "Ostrel/kinematics/RotaryTransform.h"
#include "Ostrel/toolpath/ToolpathRenderer.h"
#include "tests/support/GLTest.h"
#include "tests/support/HostToolpath.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Ostrel
{
namespace
{

using Update = ViewToolpath::DisplayUpdate;

/// A path along one row of pixels, a move every ten: feed, rapid | half circle, feed | feed, in three operations.
class ToolpathPart : public Testing::GLTest
{
protected:
    ToolpathPart()
    {
        part.CreateRenderer();
        camera.camMatrix = glm::ortho(-7.0, 57.0, -4.5, 3.5, -9.0, 9.0);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }

    void SetPath()
    {
        Testing::ToolpathBuilder path;
        path.Jump({0, 0, 0}).Feed({10, 0, 0}).Rapid({20, 0, 0}).EndOperation(1);
        path.Arc({30, 0, 0}, {25, 0, 0}, true, {0, 1, 0}).Feed({40, 0, 0}).EndOperation(2);
        part.Set(path.Feed({50, 0, 0}).EndOperation(3).Host());
        part.ShowNew();
    }

    /// At the start of the toolpath unless said otherwise, where every mode but the tail shows all of it.
    Update Show(double position = 0.0, ToolpathMode mode = ToolpathMode::ToEnd)
    {
        return part.UpdateDisplay(position, mode, RotaryTransform(), 1.0);
    }

    /// A character a move: F for feed, R for rapid, and a dot for nothing.
    std::string Seen()
    {
        canvas.Clear();
        part.Renderer()->Draw(camera, {});
        std::string seen;
        for (int x = 12; x < 60; x += 10)
        {
            const glm::ivec3 pixel = canvas.At(x, 4);
            seen += pixel.r == 0 ? '.' : pixel.b < pixel.r ? 'R' : 'F';
        }
        return seen;
    }

    Testing::Canvas canvas{64, 8};
    Camera camera{nullptr, 64, 8, {0, 0, 9}, 45};
    ViewToolpath part;
};

void ExpectUpdate(const Update& update, bool newPath, bool redraw, const char* what)
{
    EXPECT_EQ(update.newPath, newPath) << what;
    EXPECT_EQ(update.redraw, redraw) << what;
}

TEST_F(ToolpathPart, ANewPathIsUploadedOnceAndShownWhereThePlaybackIs)
{
    ExpectUpdate(Show(), false, false, "before the host sets a toolpath");

    SetPath();
    ExpectUpdate(Show(), true, true, "a new toolpath");
    EXPECT_EQ(Seen(), "FRFFF");
    ExpectUpdate(Show(), false, false, "the same frame again");

    ExpectUpdate(Show(1.0), false, true, "at the end");
    EXPECT_EQ(Seen(), ".....") << "nothing is left to go";
    ExpectUpdate(Show(1.0, ToolpathMode::All), false, true, "another mode");
    EXPECT_EQ(Seen(), "FRFFF");
    ExpectUpdate(Show(1.0, ToolpathMode::All), false, false, "nothing changed");

    // The same toolpath set again is uploaded again, once, and shown afresh where the playback already was.
    SetPath();
    ExpectUpdate(Show(1.0, ToolpathMode::All), true, true, "the toolpath set again");
    ExpectUpdate(Show(1.0, ToolpathMode::All), false, false, "after it");

    part.FollowRotaryAxes(RotaryTransform());
    ExpectUpdate(Show(1.0, ToolpathMode::All), false, true, "new rotary axes");
    EXPECT_EQ(Seen(), "FRFFF");
}

TEST_F(ToolpathPart, AnOperationShownOrHiddenIsHandedOverOnlyWhenItChanged)
{
    part.SetOperationVisibility(0, false); // Nothing to hide yet.
    SetPath();
    Show();

    part.SetOperationVisibility(1, false);
    ExpectUpdate(Show(), false, true, "operation 2 hidden");
    EXPECT_EQ(Seen(), "FR..F");

    part.SetOperationVisibility(1, false);
    part.SetOperationVisibility(3, false); // The toolpath has three operations.
    ExpectUpdate(Show(), false, false, "hidden again, or an operation that is not there");

    part.SetOperationVisibility(1, true);
    ExpectUpdate(Show(), false, true, "operation 2 shown");
    EXPECT_EQ(Seen(), "FRFFF");
}

TEST_F(ToolpathPart, AViewWithoutARendererKeepsTheExtentsAndDrawsNothing)
{
    part.DestroyRenderer();
    SetPath();
    ASSERT_TRUE(part.Data());
    EXPECT_TRUE(part.Data()->fullExtent.IsValid()) << "a stock is fitted to them";
    EXPECT_EQ(part.Data()->fullExtent.max.x, 50.0f);
    ExpectUpdate(Show(), false, false, "without a renderer");
    EXPECT_EQ(part.Coverage(camera, true), 0.0f);
}

TEST_F(ToolpathPart, TheEmphasisFollowsTheShareOfTheWindowThatThePathCovers)
{
    EXPECT_EQ(part.Coverage(camera, true), 0.0f) << "without a toolpath";

    // A box 10 by 5 in a window 20 units wide and high covers an eighth of it; placed half as large again, it reaches
    // beyond the window's edge, which cuts it off at 10 by 7.5.
    Testing::ToolpathBuilder path;
    part.Set(path.Jump({0, 0, 0}).Feed({10, 0, 0}).Feed({10, 5, 0}).Host());
    part.ShowNew();
    camera.camMatrix = glm::ortho(-10.0, 10.0, -10.0, 10.0, -10.0, 10.0);
    EXPECT_FLOAT_EQ(part.Coverage(camera, true), 0.125f);
    part.Place(glm::scale(glm::mat4(1.0f), glm::vec3(1.5f)));
    EXPECT_FLOAT_EQ(part.Coverage(camera, true), 0.1875f);

    EXPECT_EQ(part.Coverage(camera, false), 0.0f) << "the toolpath hidden";
    part.Renderer()->flags.feeds = false;
    EXPECT_EQ(part.Coverage(camera, true), 0.0f) << "its feed moves hidden";
    part.Renderer()->flags.feeds = true;

    // Between a tenth and a half of the window the emphasis goes from none to full.
    for (const auto& [shown, factor] : {std::pair(true, (0.1875f - 0.1f) / 0.4f), {false, 0.0f}})
    {
        for (int frame = 0; frame < 200; ++frame)
            part.UpdateEmphasis(camera, shown, 1.0f);
        EXPECT_NEAR(part.EmphasisFactor(), factor, 1e-5f) << shown;
        EXPECT_FALSE(part.UpdateEmphasis(camera, shown, 1.0f)) << "at rest";
    }
}

} // namespace
} // namespace Ostrel
