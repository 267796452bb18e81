/*
 * Drives the camera without a window and checks its pose and where known points land on the
 * screen. A test either calls the camera directly or sends frames of input, which pass through the
 * bindings before the camera updates. Animated changes take several frames, so they have to be
 * settled before a pose is compared.
 */
#include "Ostrel/camera/Camera.h"
#include "Ostrel/host/InputBindings.h"
#include "Ostrel/host/UIContext.h"

#include <gtest/gtest.h>

using namespace Ostrel;

namespace
{

const Qrx::AABB kBox{{0, 0, 0}, {10, 10, 10}};
// The distance from which a 45 degree view spans 10 units, the box's size, at the box's centre: 5
// / tan(22.5°) is about 12.07.
const double kFitDistance = 5.0 / std::tan(glm::radians(22.5));

#define EXPECT_CLOSE(a, b) EXPECT_LT(glm::distance(a, b), 1e-6)

class Navigation : public testing::Test
{
protected:
    Navigation() { m_camera.SetSceneBox(kBox); }

    void Settle()
    {
        // Eleven frames have to be enough for the animation under way. The assertion below ends
        // only this function, so a failing test runs on.
        for (int frame = 0; frame < 11; ++frame)
            m_camera.Animate();
        m_camera.UpdateMatrices();
        ASSERT_FALSE(m_camera.animation);
    }

    void Show(StandardView view)
    {
        m_camera.SetStandardView(view, kBox, true);
        Settle();
    }

    glm::dvec2 OnScreen(const glm::dvec3& point) const
    {
        const glm::dvec4 clip = m_camera.camMatrix * glm::dvec4(point, 1.0);
        return glm::dvec2(clip) / clip.w;
    }

    /// One frame of input, with the toolpath point (2, 3, 10) under the cursor.
    void Frame(glm::vec2 cursor, bool left, bool right = false, double wheel = 0.0, bool overUI = false)
    {
        m_input.cursor = cursor;
        m_input.leftButton = Advance(m_input.leftButton, left);
        m_input.rightButton = Advance(m_input.rightButton, right);
        m_input.wheelDelta = wheel;
        m_bindings.Evaluate(m_input);
        m_camera.Update(m_bindings, overUI, glm::dvec3(2, 3, 10));
    }

    UIContext m_input;
    InputBindings m_bindings;
    Camera m_camera{&m_input, 800, 1000, {100, 200, 400}, 45.0f};
};

TEST_F(Navigation, StandardViewsMatchTheirClosedForm)
{
    m_camera.toolOrientation[2] = {0, 1, 0};
    // The order matters: Fit keeps the direction of the view before it, so its row repeats Right.
    // The tool axis set above points up, so FromTool looks down like Top.
    const std::tuple<StandardView, glm::dvec3, glm::dvec3> views[] = {
        // the view, its line of sight, and what points to the right
        {StandardView::Reset, -glm::normalize(glm::dvec3(1)), glm::normalize(glm::dvec3(1, 0, -1))},
        {StandardView::Top, {0, -1, 0}, {1, 0, 0}},
        {StandardView::Bottom, {0, 1, 0}, {1, 0, 0}},
        {StandardView::Front, {0, 0, -1}, {1, 0, 0}},
        {StandardView::Back, {0, 0, 1}, {-1, 0, 0}},
        {StandardView::Left, {1, 0, 0}, {0, 0, 1}},
        {StandardView::Right, {-1, 0, 0}, {0, 0, -1}},
        {StandardView::Fit, {-1, 0, 0}, {0, 0, -1}},
        {StandardView::FromTool, {0, -1, 0}, {1, 0, 0}}};
    for (const auto& [view, forward, right] : views)
    {
        SCOPED_TRACE(static_cast<int>(view));
        Show(view);
        EXPECT_CLOSE(m_camera.pose.eye, 5.0 - kFitDistance * forward);
        EXPECT_NEAR(OnScreen(5.0 + 5.0 * right).x, 1.0, 1e-9);
    }

    Show(StandardView::Front);
    // The window is 800 by 1000, so a width of 10 comes with a height of 12.5, and the upper edge
    // lies at 5 + 6.25.
    EXPECT_CLOSE(OnScreen({5, 11.25, 5}), glm::dvec2(0, 1));
    for (const Qrx::AABB& box : {Qrx::AABB{}, Qrx::AABB{{5, 5, 5}, {5, 5, 5}}})
    {
        m_camera.SetStandardView(StandardView::Fit, box, false);
        EXPECT_EQ(m_camera.pose.orthoWidth, 10.0);
    }
}

TEST_F(Navigation, ClipDistancesFollowTheSceneAndAStillCameraIsUnchanged)
{
    m_camera.UpdateMatrices(0.0f, 0.0f);
    EXPECT_DOUBLE_EQ(m_camera.nearDistance, 0.1);
    EXPECT_DOUBLE_EQ(m_camera.farDistance, 100.0);
    m_camera.UpdateMatrices(50.0f, 20.0f);
    EXPECT_DOUBLE_EQ(m_camera.nearDistance, 40.0);
    EXPECT_DOUBLE_EQ(m_camera.farDistance, 75.0);

    EXPECT_TRUE(m_camera.TakeChanged());
    m_camera.UpdateMatrices(50.0f, 20.0f);
    EXPECT_FALSE(m_camera.TakeChanged());
}

TEST_F(Navigation, OrbitingKeepsThePivotInPlace)
{
    for (const bool perspective : {false, true})
    {
        // The first orbit is that of a fresh view, about the scene's centre.
        m_camera.perspective = perspective;
        m_camera.UpdateMatrices();
        const glm::dvec3 pivot = perspective ? *(m_camera.pivot = glm::dvec3(1, 2, 3)) : glm::dvec3(5.0);
        const glm::dvec2 place = OnScreen(pivot);
        const double distance = glm::distance(m_camera.pose.eye, pivot);
        // Twenty steps add up to 740 degrees of tilt, over both poles, so drift or a jump there
        // would show.
        for (int i = 0; i < 20; ++i)
            m_camera.Orbit(37.0, -11.0);
        EXPECT_CLOSE(OnScreen(pivot), place);
        EXPECT_NEAR(glm::distance(m_camera.pose.eye, pivot), distance, 1e-6);
    }
}

TEST_F(Navigation, OrbitingOverThePoleIsContinuousWithAndWithoutAlignHorizon)
{
    for (const bool align : {true, false})
    {
        Show(StandardView::Front);
        m_camera.alignHorizon = align;
        m_camera.Orbit(-60.0, 0.0);
        m_camera.Orbit(-60.0, 0.0);

        // The tilt is 120 degrees in all, past straight down: sin 120° = 0.866 and cos 120° =
        // -0.5. With an aligned horizon, up is the world's vertical turned over instead of the
        // true perpendicular.
        const glm::dvec3 forward(0, -std::sqrt(0.75), 0.5);
        EXPECT_CLOSE(m_camera.pose.forward, forward);
        EXPECT_CLOSE(m_camera.pose.up, align ? glm::dvec3(0, -1, 0) : glm::dvec3(0, -0.5, forward.y));
        EXPECT_GT(OnScreen({10, 5, 5}).x, 0.0);
    }
}

TEST_F(Navigation, ZoomStepsAddUpAndComeBackFromTheirLimits)
{
    for (const bool perspective : {false, true})
    {
        m_camera.perspective = perspective;
        m_camera.pivot = {1, 2, 3};
        Show(StandardView::Front);
        const auto extent = [&]
        { return perspective ? glm::distance(m_camera.pose.eye, *m_camera.pivot) : m_camera.pose.orthoWidth; };
        const glm::dvec2 place = OnScreen(*m_camera.pivot);
        const double start = extent();

        m_camera.Zoom(1.0);
        m_camera.Zoom(1.0);
        Settle();
        // The second step comes before the first has settled and must build on its target: 1.1
        // squared is 1.21.
        EXPECT_NEAR(extent(), start / 1.21, 1e-9);
        EXPECT_CLOSE(OnScreen(*m_camera.pivot), place);

        for (const double direction : {1.0, -1.0})
        {
            for (int i = 0; i < 3; ++i)
                m_camera.Zoom(500.0 * direction);
            Settle();
            const double limit = extent();
            const double outermost = perspective ? 15000.0 : m_camera.maxOrthoWidth;
            EXPECT_NEAR(limit, direction < 0.0 ? outermost : perspective ? 0.01 : 0.002, 1e-9);

            // The steps beyond the limit must not be stored: one step back has to change the
            // extent by a whole factor of 1.1.
            m_camera.Zoom(-direction);
            Settle();
            EXPECT_NEAR(extent() / limit, std::pow(1.1, direction), 1e-6);
        }

        Show(StandardView::Front);
        // The box's front face is about 7.07 from the eye; a near distance left over from the far
        // zoom would cut it away.
        EXPECT_LT(m_camera.nearDistance, kFitDistance - 5.0);
    }
}

TEST_F(Navigation, MouseGesturesOrbitPanAndZoom)
{
    Show(StandardView::Front);
    Frame({400, 500}, false);
    Frame({400, 500}, true);
    Frame({400, 400}, true);
    EXPECT_TRUE(m_camera.IsDragging());
    EXPECT_CLOSE(m_camera.pose.forward, glm::dvec3(0, std::sin(glm::radians(40.0)), -std::cos(glm::radians(40.0))));

    // A release ends the drag even when the mode was changed meanwhile.
    m_camera.leftDragMode = LeftDragMode::Pan;
    Frame({400, 400}, false);
    EXPECT_FALSE(m_camera.IsDragging());

    Frame({400, 400}, false, true);
    Frame({600, 250}, false, true);
    Frame({600, 250}, false, false, 1.0, true);
    EXPECT_FALSE(m_camera.animation);
    Frame({600, 250}, false, false, 2.0);
    Settle();
    // Cursor (600, 250) in a window of 800 by 1000 is (0.5, 0.5) in device coordinates. The wheel
    // step over the UI must not count, or the width below would be 10 / 1.331.
    EXPECT_CLOSE(OnScreen({2, 3, 10}), glm::dvec2(0.5, 0.5));
    EXPECT_NEAR(m_camera.pose.orthoWidth, 10.0 / 1.21, 1e-9);
}

TEST_F(Navigation, ABoundActionReplacesItsBuiltInGesture)
{
    Show(StandardView::Front);
    m_bindings.AddBinding(
        {.source = InputSource::Wheel, .event = InputEvent::Pressed, .action = InputAction::ZoomBackwards});
    m_bindings.AddBinding({.source = InputSource::MiddleButton, .action = InputAction::BeginNavigation});

    Frame({0, 0}, false, false, 1.0);
    Settle();
    // The built-in wheel gesture would zoom in to 10 / 1.1; the binding widens the view instead.
    EXPECT_NEAR(m_camera.pose.orthoWidth, 11.0, 1e-9);
    Frame({0, 0}, true);
    EXPECT_FALSE(m_camera.IsDragging());
}

TEST_F(Navigation, ABoxProjectsToWhatIsInFrontOfTheEye)
{
    Show(StandardView::Front);
    // In x, 2.5 units of a half width of 5 give 0.5; y = 50 is above the window and is cut off at
    // 1.
    const Qrx::AABB flat = m_camera.ProjectBox({{5, 5, 0}, {7.5f, 50, 10}});
    EXPECT_CLOSE(flat.min, glm::vec3(0.0f));
    EXPECT_CLOSE(flat.max, glm::vec3(0.5f, 1, 0));

    m_camera.perspective = true;
    m_camera.UpdateMatrices();
    // The eye is at z = 17.07. A box wholly behind it comes back inverted, min above max, and one
    // that reaches past it covers the whole window.
    EXPECT_EQ(m_camera.ProjectBox({{0, 0, 30}, {10, 10, 40}}), (Qrx::AABB{{1, 1, 0}, {-1, -1, 0}}));
    EXPECT_EQ(m_camera.ProjectBox({{4, 4, 0}, {6, 6, 30}}), (Qrx::AABB{{-1, -1, 0}, {1, 1, 0}}));
}

} // namespace
