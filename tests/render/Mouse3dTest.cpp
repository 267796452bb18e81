/*
 * Plays the part of a 3D mouse driver against the camera's navigation model. A fake takes the
 * place of the driver's functions, keeps the properties that a connection registers, and lets the
 * tests read and write them by name through the registered callbacks, with values converted to the
 * wire form and back. Most tests connect a bare camera without a view; the last one runs a whole
 * view and follows its connections. The fake has to be in place before anything connects and to
 * outlive the connections.
 */
#include "Ostrel/camera/CNavigationModel.h"
#include "Ostrel/camera/Camera.h"
#include "Platform/Mouse3dDriver.h"
#include "tests/render/InsideView.h"

#include <gmock/gmock.h>

#include <numbers>

namespace Testing
{
namespace
{

using namespace Platform::Mouse3d;

/// Stands in for the installed driver while it lives, and calls the properties as that would.
class FakeDriver
{
public:
    // Create, Close and Write are static and carry no context, so they find the fake through
    // s_driver; only one fake can be in use at a time.
    FakeDriver() : m_installed(std::exchange(Driver::Current(), {Create, Close, Write})) { s_driver = this; }
    ~FakeDriver() { Driver::Current() = m_installed; }

    Result Read(const std::string& name, Value& value)
    {
        WireValue wire;
        const WireProperty property = Find(name);
        const Result result = property.get(property.context, property.name, &wire);
        value = FromWire(wire);
        return result;
    }

    template <class Content>
    Content Get(const std::string& name)
    {
        Value value;
        // A refusal is recorded but does not stop the test, and std::get throws if the property
        // answered with another type. Use Read where a refusal is expected.
        EXPECT_EQ(Read(name, value), Result::Success) << name;
        return std::get<Content>(value);
    }

    Result Set(const std::string& name, const Value& value)
    {
        const WireValue wire = ToWire(value);
        const WireProperty property = Find(name);
        return property.set(property.context, property.name, &wire);
    }

    std::string profile;
    std::atomic<int> opened = 0;
    std::atomic<int> closed = 0;

private:
    WireProperty Find(const std::string& name)
    {
        // The property is copied out and the lock released before its callback runs, so a callback
        // may come back here. An unknown name throws from at().
        const std::lock_guard lock(m_mutex);
        return m_properties.at(name);
    }

    // A driver may call back from inside both.
    static Result Create(uint64_t* handle, const char* name, const WireProperty* properties, size_t count,
                         const WireOptions*)
    {
        {
            // The inner block ends the lock before Get below, which locks the same non-recursive
            // mutex through Find and would otherwise hang. Connecting again replaces entries of
            // the same name.
            const std::lock_guard lock(s_driver->m_mutex);
            for (const WireProperty& property : std::span(properties, count))
                s_driver->m_properties[property.name] = property;
        }
        // The name is stored before the counter rises, so a thread that has seen the new count can
        // read it.
        s_driver->profile = name;
        s_driver->Get<Matrix>("coordinateSystem");
        *handle = ++s_driver->opened;
        return Result::Success;
    }

    static Result Close(uint64_t)
    {
        s_driver->Get<bool>("view.perspective");
        ++s_driver->closed;
        return Result::Success;
    }

    static Result Write(uint64_t, const char*, const WireValue*) { return Result::Success; }

    static inline FakeDriver* s_driver = nullptr;
    Driver m_installed;
    std::mutex m_mutex;
    std::map<std::string, WireProperty> m_properties;
};

class NavigationModel : public testing::Test
{
protected:
    NavigationModel() { camera.UpdateMatrices(); }

    Result Read(const std::string& name)
    {
        Value value;
        return driver.Read(name, value);
    }

    // The order matters: the fake is installed before the connection opens, and the connection,
    // declared last, goes first. Close still reads a property at that moment, so the model and
    // camera must be alive.
    FakeDriver driver;
    CameraModel camera{{1600, 800}, {100, 200, 400}, 45.0};
    CNavigationModel model{camera};
    std::unique_ptr<Connection> connection = Connection::Open("profile", model.Properties());
};

TEST_F(NavigationModel, EachProjectionAnswersForItself)
{
    EXPECT_EQ(Read("view.fov"), Result::NotPermitted);
    EXPECT_EQ(Read("view.frustum"), Result::NotPermitted);
    EXPECT_EQ(driver.Set("view.fov", 1.0), Result::NotPermitted);
    // The width is 150 - (-50) = 200. At 1600 x 800 the height is half of that, 100, so the upper
    // edge lies at 50.
    EXPECT_EQ(driver.Set("view.extents", Box{{-50, 0, 0}, {150, 0, 0}}), Result::Success);
    EXPECT_EQ(camera.pose.orthoWidth, 200.0);
    EXPECT_EQ(driver.Get<Box>("view.extents").max.y, 50.0);

    camera.perspective = true;
    EXPECT_EQ(driver.Set("view.extents", Box{{0, 0, 0}, {1, 1, 1}}), Result::NotPermitted);
    EXPECT_EQ(driver.Get<double>("view.fov"), 0.7853981633974483);
    // Angles are in radians. Half of this one is 45 degrees, whose tangent is 1, so the frustum's
    // top equals the near distance and its left, at an aspect of 2, is twice that.
    EXPECT_EQ(driver.Set("view.fov", std::numbers::pi / 2), Result::Success);
    const auto frustum = driver.Get<Frustum>("view.frustum");
    EXPECT_DOUBLE_EQ(frustum.left, -2.0 * camera.nearDistance);
    EXPECT_DOUBLE_EQ(frustum.top, camera.nearDistance);

    // What would leave the camera beyond recovery is refused.
    EXPECT_EQ(driver.Set("view.fov", 0.0), Result::InvalidArgument);
    EXPECT_EQ(driver.Set("view.affine", Matrix{}), Result::InvalidArgument);
    EXPECT_EQ(driver.Set("view.affine", true), Result::InvalidArgument);
}

TEST_F(NavigationModel, TheSceneIsTheSelectionAndItsCentreThePivot)
{
    for (const char* name : {"model.extents", "selection.extents", "selection.affine", "pivot.position", "hit.lookat"})
        EXPECT_EQ(Read(name), Result::NoData) << name;
    EXPECT_TRUE(driver.Get<bool>("selection.empty"));
    EXPECT_EQ(driver.Set("selection.affine", Matrix{7}), Result::NotPermitted);

    camera.SetSceneBox({{0, 0, 0}, {10, 20, 30}});
    EXPECT_FALSE(driver.Get<bool>("selection.empty"));
    EXPECT_EQ(driver.Get<Point>("pivot.position").z, 15.0);
    EXPECT_EQ(driver.Get<Box>("model.extents").max.y, 20.0);
    EXPECT_EQ(driver.Set("selection.affine", Matrix{7}), Result::Success);
    EXPECT_EQ(driver.Get<Matrix>("selection.affine"), Matrix{7});
}

TEST_F(NavigationModel, EventsReachTheirHandlersAndAMotionReportsItsRate)
{
    EXPECT_EQ(driver.Set("commands.activeCommand", std::string("fit")), Result::InvalidFunction);
    model.onCommand.push_back([](auto& event) { event.handled = event.command == "fit"; });
    EXPECT_EQ(driver.Set("commands.activeCommand", std::string("fit")), Result::Success);

    int32_t count = 0;
    std::vector<int32_t> taken;
    model.onSettingsChanged.push_back([&] { taken.push_back(count); });
    // Only a later count is reported, compared as unsigned: 5 and the second 7 are dropped after
    // 7, -3 counts as a huge number and is taken, -4 is below it, and -2 is above. The handler
    // runs inside Set and sees count already assigned.
    for (const int32_t next : {7, 5, 7, -3, -4, -2})
        driver.Set("settings.changed", count = next);
    EXPECT_THAT(taken, testing::ElementsAre(7, -3, -2));

    testing::internal::CaptureStdout();
    // An average takes 60 intervals between frames: 60 frames have 59 and print none, 121 have 120
    // and print two. The second start has to begin the count afresh, or the 181 frames together
    // would print three.
    for (const int frames : {60, 121})
    {
        driver.Set("motion", true);
        for (int32_t frame = 1; frame <= frames; ++frame)
        {
            driver.Set("transaction", frame);
            driver.Set("transaction", 0);
        }
    }
    driver.Set("motion", false);
    EXPECT_THAT(testing::internal::GetCapturedStdout(),
                testing::MatchesRegex("(Navigation started...\n){2}(Average FPS [^\n]+\n){2}Navigation ended!\n"));
    EXPECT_FALSE(camera.alignHorizon);
}

TEST(Mouse3d, MovesTheCameraOfAViewAndConnectsAgainWhenThatComesToTheFront)
{
    FakeDriver driver;
    Scene scene(Placement::Embedded, 200, 200);
    const HostWindow other(100, 100);
    // The view's first frames leave the keyboard where the host put it.
    scene.window.GiveKeyboard(other.Handle());
    AwaitFrames(scene, 2);
    ASSERT_TRUE(scene.window.HasKeyboard(other.Handle()));
    // The view may have connected already, so the test counts from here. After the connection
    // appears, two more frames must not open another.
    const int opened = driver.opened;
    scene.window.GiveKeyboard(scene.window.Handle());
    ASSERT_TRUE(scene.window.HasKeyboard(scene.window.Handle()));
    EXPECT_TRUE(Eventually([&] { return driver.opened == opened + 1; })) << driver.opened << " after " << opened;
    AwaitFrames(scene, 2);
    EXPECT_EQ(driver.opened, opened + 1);
    EXPECT_EQ(driver.profile, "KORVA Simulation");

    // From +x, with z up.
    const Matrix pose{0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 300, 20, 10, 1};
    EXPECT_EQ(driver.Set("view.affine", pose), Result::Success);
    AwaitFrames(scene);
    EXPECT_EQ(driver.Get<Matrix>("view.affine"), pose);
    // Seen from the eye at (300, 20, 10) the point lies at (-300, 1, 2). The camera's right is y,
    // its up z and its back x, which gives (1, 2, -300).
    EXPECT_EQ(Inside(scene, [](Render& view) { return view.GetCamera()->view * glm::dvec4(0, 21, 12, 1); }),
              glm::dvec4(1, 2, -300, 1));

    scene.Close();
    EXPECT_EQ(driver.closed, driver.opened);
}

} // namespace
} // namespace Testing
