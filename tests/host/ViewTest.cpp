/*
 * Drives views in their different placements through a test host window and checks pictures,
 * posted messages, keyboard focus and shutdown. Input takes effect over frames, so the tests run a
 * frame after a mouse step and poll with Eventually where a window or thread ends in its own time.
 * The message lists are compared whole and in order, which makes an extra or repeated message fail
 * as well. Calls on a view that has ended are expected to return a negative value.
 */
#include "tests/support/Scene.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <future>
#include <thread>

namespace Testing
{
namespace
{

constexpr Rgb kBackground{18, 33, 43};
// The toolpath and right-click messages share their first number and differ only in the second, so
// a comparison has to take in all the values.
constexpr PostedMessage kToolpathSet{1258, 0, 0};
constexpr PostedMessage kRightClick{1258, 6, 0};
constexpr PostedMessage kClosed{0x402, 0, 0};

/// One move, which is enough for Scene::RunFrame.
ToolpathBuilder ShortPath()
{
    return ToolpathBuilder().Jump({0, 0, 0}).Feed({10, 0, 0});
}

/// A corner that neither panels nor the scene reach.
bool ShowsBackground(const Picture& picture, const Rgb& color = kBackground)
{
    return picture.At(picture.width - 1, picture.height / 2) == color;
}

// Every step gets a frame of its own; without them the view could see the press and the release at
// once and miss the movement between them.
void Drag(Scene& scene, Mouse button, int pixels)
{
    scene.window.MoveMouse(400, 180);
    scene.RunFrame();
    scene.window.Press(button);
    scene.RunFrame();
    scene.window.MoveMouse(400 + pixels, 180);
    scene.RunFrame();
    scene.window.Release(button);
    scene.RunFrame();
}

// Each test of this suite runs once embedded and once offscreen.
class VisibleView : public testing::TestWithParam<Placement>
{
};

TEST_P(VisibleView, ShowsTheThemeUprightAtAnySize)
{
    // Both widths are odd. At three bytes a pixel, a row of 703 takes 2109 bytes, which is no
    // multiple of four, so an error in row padding would show.
    Scene scene(GetParam(), 481, 361);
    scene.WaitForPicture([](const Picture& picture) { return ShowsBackground(picture); });

    const HostColorTheme dark = OSV_GetColorTheme(0);
    HostColorTheme purple = dark;
    // Times 255 this is the {51, 0, 102} awaited below.
    purple.background = {0.2f, 0.0f, 0.4f};
    OSV_SetColorTheme(purple, 0);
    scene.window.Resize(scene.ViewWindow(), 703, 500);
    const Picture picture = scene.WaitForPicture(
        [](const Picture& shown) {
            // Column 702 is the last one at the new width. Comparing its top with its middle waits
            // until the corner has been painted too.
            return ShowsBackground(shown, {51, 0, 102}) && shown.At(702, 0) == shown.At(702, 250);
        });
    picture.Save("view-empty");
    // The theme is set without naming a view, so it is put back for the tests that follow.
    OSV_SetColorTheme(dark, 0);

    // The axes indicator's green arrow sits in the bottom left corner; misaligned rows would smear it across the
    // window.
    const Picture::Region arrow = picture.Find([](const Rgb& c) { return c[1] > 150 && c[0] < 80 && c[2] < 80; });
    EXPECT_GT(arrow.count, 10);
    EXPECT_LT(arrow.right, 150);
    // Rows count from the top, so the arrow has to lie in the lowest 150 of the 500; an inverted
    // picture would have it at the top.
    EXPECT_GT(arrow.top, 350);
}

TEST_P(VisibleView, PostsARightClickButNotADrag)
{
    Scene scene(GetParam());
    scene.Set(ShortPath());
    // Three pixels already make a drag and two still make a click, so these two calls enclose the
    // threshold.
    Drag(scene, Mouse::Right, 3);
    EXPECT_THAT(scene.window.Messages(), testing::ElementsAre(kToolpathSet));

    Drag(scene, Mouse::Right, 2);
    // An offscreen view's window reads the mouse on a thread of its own, which may see the release a frame late.
    EXPECT_TRUE(Eventually(
        [&]
        {
            scene.RunFrame();
            return scene.window.Messages().size() >= 2;
        }));
    // Closing comes before the comparison so that the exact list also covers what closing might
    // post.
    scene.Close();
    EXPECT_THAT(scene.window.Messages(), testing::ElementsAre(kToolpathSet, kRightClick));
}

TEST_P(VisibleView, EndsWhenItsHostWindowIsDestroyed)
{
    Scene scene(GetParam());
    scene.Set(ShortPath());
    // Frames that have run show that the view is up; a picture of an embedded view is not needed for that, and taking
    // one meets Wine's Xlib wait described in the Windows test script.
    scene.RunFrame();
    scene.RunFrame();
    scene.window.Destroy();
    // The view notices the loss of its parent in its own time, so the call is repeated until it
    // reports the end.
    EXPECT_TRUE(Eventually([&] { return scene.Seek(0.5) == -1; }));
}

INSTANTIATE_TEST_SUITE_P(, VisibleView, testing::Values(Placement::Embedded, Placement::Offscreen),
                         [](const auto& test) { return test.param == Placement::Embedded ? "Embedded" : "Offscreen"; });

TEST(View, ClosedByTheUserSaysSoOnceAndFailsFromThenOn)
{
    Scene scene(Placement::Embedded);
    scene.Set(ShortPath());
    // Keeps a second thread calling into the view while its window closes. The loop ends only on a
    // negative result, so a call that never came back, or that went on succeeding, would hang the
    // test at get().
    auto blocked = std::async(std::launch::async,
                              [&]
                              {
                                  while (OSV_SetProgress(scene.view, 0.5, ProgressMode::TimeFraction) >= 0)
                                      continue;
                              });
    scene.window.RequestClose(scene.ViewWindow());
    blocked.get();

    EXPECT_EQ(OSV_SetView(scene.view, StandardView::Top), -1);
    EXPECT_TRUE(Eventually([&] { return scene.ViewWindow() == nullptr; }));
    // The host closes a view that the user has already closed; the list below shows that this adds
    // no second closing message.
    scene.Close();
    EXPECT_THAT(scene.window.Messages(), testing::ElementsAre(kToolpathSet, kClosed));
}

TEST(View, EmbeddedHandsTheKeyboardBackWhenTheCursorLeaves)
{
    Scene scene(Placement::Embedded);
    scene.Set(ShortPath());
    scene.window.MoveMouse(400, 180);
    scene.RunFrame();
    scene.window.GiveKeyboard(scene.ViewWindow());
    scene.window.Press(Mouse::Right);
    scene.RunFrame();
    scene.window.MoveMouse(600, 180);
    scene.RunFrame();
    // A second frame gives a premature return of the keyboard the time to show. While the button
    // is held, the view keeps the keyboard even with the cursor outside.
    scene.RunFrame();
    EXPECT_TRUE(scene.window.HasKeyboard(scene.ViewWindow()));

    scene.window.Release(Mouse::Right);
    EXPECT_TRUE(Eventually([&] { return scene.window.HasKeyboard(scene.window.Handle()); }));

    // From then on the host's shortcuts work, also with the cursor over the view.
    scene.window.MoveMouse(400, 180);
    scene.RunFrame();
    scene.window.PressKey("F5");
    scene.window.ReleaseKey("F5");
    // The key went to the host, although the cursor is over the view again.
    EXPECT_EQ(scene.window.KeyPresses(), 1);
}

TEST(View, StandaloneAndHiddenHaveWindowsOfTheirOwn)
{
    Scene standalone(Placement::Standalone);
    Scene hidden(Placement::Hidden);
    // Both views are open at the same time, so that closing one can be shown to leave the other
    // working.
    for (Scene* scene : {&standalone, &hidden})
    {
        scene->Set(ShortPath());
        EXPECT_EQ(scene->Seek(0.5), 1);
        EXPECT_NE(scene->ViewWindow(), nullptr);
    }
    EXPECT_THAT(hidden.window.Messages(), testing::ElementsAre(kToolpathSet));

    standalone.window.RequestClose(standalone.ViewWindow());
    EXPECT_TRUE(Eventually([&] { return standalone.ViewWindow() == nullptr; }));
    EXPECT_EQ(hidden.Seek(1.0), 1);
    // Unlike the hidden view, the standalone one posts nothing to the host, neither for its
    // toolpath nor for its closing.
    EXPECT_THAT(standalone.window.Messages(), testing::IsEmpty());
}

TEST(View, TwentyOfThemFromTwoThreadsLeaveNoThreadBehind)
{
    // This view stays open throughout and lends its window to the others. Its first frame runs
    // before the count, so threads that stay with an open view are part of the starting number.
    Scene keeper(Placement::Offscreen, 200, 150);
    keeper.Set(ShortPath());
    keeper.RunFrame();

    const auto cycle = [&]
    {
        const ToolpathBuilder path = ShortPath();
        // Taken from path, which therefore stays alive for all ten views.
        const HostToolpath toolpath = path.Host();
        for (int i = 0; i < 10; ++i)
        {
            Render* view = OSV_CreateView(keeper.window.Handle());
            EXPECT_EQ(OSV_SetToolpath(view, &toolpath), 0);
            EXPECT_EQ(OSV_SetProgress(view, 0.5, ProgressMode::TimeFraction), 1);
            OSV_CloseView(view);
        }
    };
    const auto threadCount = []
    {
        std::error_code notOnLinux;
        // The error code keeps a missing directory from throwing. The iterator is then at its end
        // and the count 0 both times, so the comparison holds trivially.
        return std::ranges::distance(std::filesystem::directory_iterator("/proc/self/task", notOnLinux));
    };
    const auto before = threadCount();
    {
        // Both threads join at the closing brace, so neither is counted afterwards.
        const std::jthread first(cycle);
        const std::jthread second(cycle);
    }
    // A view's threads may end a little after its closing call, hence the polling.
    EXPECT_TRUE(Eventually([&] { return threadCount() <= before; }));
    keeper.WaitForPicture([](const Picture& picture) { return picture.Find(kBackground).count > 0; });
}

} // namespace
} // namespace Testing
