#include "Ostrel/camera/CuttingPlane.h"
#include "Ostrel/camera/CameraModel.h"
#include "Ostrel/host/UIContext.h"

#include <gtest/gtest.h>

using namespace Ostrel;

namespace
{

/// A front view in which a pixel is one unit. The plane starts at the window's centre, in a box from -150 to 150.
class PlaneAndGizmo : public testing::Test
{
protected:
    PlaneAndGizmo()
    {
        camera.pose = {.eye = {0, 0, 500}, .orthoWidth = 1000.0};
        camera.SetSceneBox({glm::vec3(-150), glm::vec3(150)});
        plane.SetStockBox({glm::vec3(-100), glm::vec3(100)});
        plane.ApplySettings(CuttingPlaneMode::YPlus, false);
    }

    /// One frame with the cursor at (x, y) of the scene.
    void Frame(float x, float y, bool down, bool takesCursor = true)
    {
        context.leftButton = Advance(context.leftButton, down);
        context.MoveCursor({500.0f + x, 500.0f - y});
        plane.Update(camera, takesCursor);
    }

    void Click(float x, float y, bool takesCursor = true)
    {
        Frame(x, y, true, takesCursor);
        Frame(x, y, false, takesCursor);
    }

    UIContext context;
    CameraModel camera{{1000, 1000}, {0, 0, 500}, 45.0};
    CuttingPlane plane{context};
};

TEST_F(PlaneAndGizmo, ThePlaneStaysOnTheCentreLineOfItsBox)
{
    plane.SetStockBox({{0, 0, 0}, {100, 40, 20}});
    plane.SetMode(CuttingPlaneMode::ZMinus);
    plane.SetPosition({3, 4, 60});
    EXPECT_EQ(plane.GetBounds(), (Qrx::AABB{{-25, -25, 45}, {125, 65, 45}}));
    EXPECT_EQ(plane.Normal(), glm::vec3(0, 0, -1));

    plane.SetStockBox({{0, 0, 0}, {100, 40, 20}});
    plane.SetMode(CuttingPlaneMode{9});
    plane.SetMode(CuttingPlaneMode::Off);
    plane.SetMode(CuttingPlaneMode::ZPlus);
    EXPECT_EQ(plane.Origin(), glm::vec3(50, 20, 45));

    plane.SetMode(CuttingPlaneMode::Off);
    plane.ApplySettings(CuttingPlaneMode::ZPlus, false);
    EXPECT_EQ(plane.Origin(), glm::vec3(50, 20, 10));

    plane.SetStockBox({});
    EXPECT_EQ(plane.Origin(), glm::vec3(50, 20, 10)) << "losing the stock spoils nothing";
    EXPECT_EQ(plane.Normal(), glm::vec3(0, 0, 1));
    EXPECT_TRUE(plane.TakeChanged());
    EXPECT_FALSE(plane.TakeChanged());
}

TEST_F(PlaneAndGizmo, ClicksChooseTheAxisReverseItAndFoldTheArrowsAway)
{
    Click(40, 0, false);
    EXPECT_EQ(plane.Mode(), CuttingPlaneMode::YPlus) << "a panel lay over the arrow";
    Click(40, 0);
    EXPECT_EQ(plane.Mode(), CuttingPlaneMode::XPlus);
    Click(40, 0);
    EXPECT_EQ(plane.Mode(), CuttingPlaneMode::XMinus);

    // A drag that ends in its second frame is no click.
    Frame(-40, 0, true);
    Frame(-40, 3, false);
    EXPECT_EQ(plane.Mode(), CuttingPlaneMode::XMinus);

    // The z arrow points away now, so the centre is in front of it.
    Click(0, 0);
    Click(0, -40);
    EXPECT_EQ(plane.Mode(), CuttingPlaneMode::XMinus);
    Click(0, 0);
    Click(0, -40);
    EXPECT_EQ(plane.Mode(), CuttingPlaneMode::YMinus);
}

TEST_F(PlaneAndGizmo, ADragFollowsTheCursorAlongTheAxisAndSpringsBackToTheBox)
{
    Frame(0, 40, true);
    Frame(70, 60, true);
    EXPECT_NEAR(plane.Origin().y, 20.0f, 1e-3f);

    context.rightButton = InputState::Held;
    Frame(70, 110, true);
    EXPECT_NEAR(plane.Origin().y, 25.0f, 1e-3f);

    context.rightButton = InputState::Up;
    Frame(70, 310, true);
    EXPECT_NEAR(plane.Gizmo().position.y, 225.0f, 1e-3f);
    EXPECT_EQ(plane.Origin().y, 150.0f);

    // It also ends when the gizmo has gone behind the eye.
    camera.perspective = true;
    camera.pose.forward = {0, 0, 1};
    camera.UpdateMatrices();
    Frame(70, 310, false);
    EXPECT_FALSE(plane.Gizmo().IsDragging());
    EXPECT_EQ(plane.Gizmo().position, glm::vec3(0, 150, 0));
}

} // namespace
