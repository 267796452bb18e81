#include "Ostrel/toolpath/ToolpathRenderer.h"
#include "Ostrel/camera/Camera.h"
#include "tests/support/GLTest.h"
#include "tests/support/HostToolpath.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Ostrel
{
namespace
{

/// A path along one row of pixels, a move every ten: feed, rapid | half circle, feed | feed, in three operations.
class ToolpathDrawing : public Testing::GLTest
{
protected:
    ToolpathDrawing()
    {
        Testing::ToolpathBuilder path;
        path.Jump({0, 0, 0}).Feed({10, 0, 0}).Rapid({20, 0, 0}).EndOperation(1);
        path.Arc({30, 0, 0}, {25, 0, 0}, true, {0, 1, 0}).Feed({40, 0, 0}).EndOperation(2);
        data.SetToolpath(path.Feed({50, 0, 0}).EndOperation(3).Host());
        renderer.SetPathVertices(data.BuildPathVertices());
        renderer.SetPlaybackRange({0, 5});
        camera.camMatrix = glm::ortho(-7.0, 57.0, -4.5, 3.5, -9.0, 9.0);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }

    /// A character a move: F for feed, R for rapid, f for a dimmed feed, and a dot for nothing.
    std::string Seen()
    {
        canvas.Clear();
        renderer.SetVisibleRanges(data.GetVisibleMoveRanges());
        renderer.Draw(camera, {});
        std::string seen;
        for (int x = 12; x < 60; x += 10)
        {
            const glm::ivec3 pixel = canvas.At(x, 4);
            seen += pixel.r == 0 ? '.' : pixel.b < pixel.r ? 'R' : pixel.r == 255 ? 'F' : 'f';
        }
        return seen;
    }

    Testing::Canvas canvas{64, 8};
    Camera camera{nullptr, 64, 8, {0, 0, 9}, 45};
    ToolpathData data;
    ToolpathRenderer renderer;
};

TEST_F(ToolpathDrawing, HidingRemovesJustThoseMoves)
{
    EXPECT_EQ(Seen(), "FRFFF");
    renderer.flags.rapids = false;
    EXPECT_EQ(Seen(), "F.FFF");
    renderer.flags.rapids = true;
    data.operationVisibility[1] = false;
    EXPECT_EQ(Seen(), "FR..F");
    data.operationVisibility = {false, true, false};
    EXPECT_EQ(Seen(), "..FF.");
    renderer.SetPathVertices({});
    EXPECT_EQ(Seen(), ".....");
}

TEST_F(ToolpathDrawing, PlaybackLimitsOrDimsThePath)
{
    renderer.SetPlaybackRange({1, 3});
    EXPECT_EQ(Seen(), ".RF..");
    renderer.SetPlaybackRange({0, 3, true});
    EXPECT_EQ(Seen(), "FRFff");
}

} // namespace
} // namespace Ostrel
