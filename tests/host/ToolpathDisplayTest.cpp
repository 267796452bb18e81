/*
 * Checks what a view shows of toolpaths, tools and stock by finding colours in pictures of its
 * window, and reads the tool tables back. The ToolpathDisplay fixture loads one path in easily
 * recognised colours, and LookFromTheFront sets the scale at which X and Z turn pixels back into
 * millimetres. Its tests then seek, hide, pan or zoom and compare where the colours lie. Direct
 * captures follow a settled picture, so that they see the finished state. The colour theme is set
 * without naming a view, so the fixture restores the old one when it ends.
 */
#include "tests/support/Scene.h"

#include <gmock/gmock.h>

namespace Testing
{
namespace
{

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr double kPixelsPerMillimetre = 4.0;

// Pure colours, so that blending with the background leaves them recognisable.
bool IsFeed(const Rgb& c)
{
    return c[0] > 60 && c[2] > 60 && c[0] == c[2] && c[1] == 0;
}

bool IsRapid(const Rgb& c)
{
    return c[0] > 60 && c[0] == c[1] && c[2] == 0;
}

/// The default theme's half-transparent dark red.
bool IsToolPoint(const Rgb& c)
{
    // Green above 10 rules out the pure feed colour, and red well above green rules out the
    // rapids.
    return c[0] > 100 && c[0] > c[1] + 60 && std::abs(c[1] - c[2]) < 12 && c[1] > 10;
}

/// Two operations along y = 0, seen from the front at four pixels a millimetre with the origin in the window's centre.
/// Every move takes the same time.
class ToolpathDisplay : public testing::Test
{
protected:
    ToolpathDisplay()
    {
        HostColorTheme theme = m_theme;
        theme.background = {0.0f, 0.0f, 0.0f};
        theme.toolpathCut = {1.0f, 0.0f, 1.0f};
        theme.toolpathRapid = {1.0f, 1.0f, 0.0f};
        OSV_SetColorTheme(theme, 0);
        OSV_Command(scene.view, Command::HideInterface);

        ToolpathBuilder path;
        path.Tool("T1", {-40, 0, 0}).Rapid({-40, 0, -20}).Feed({-20, 0, -20}).EndOperation(1);
        path.Feed({0, 0, -20}).Feed({20, 0, -20}).EndOperation(2);
        // Five times for the start and four moves make each move a quarter of the playback.
        // Position 0.625 is time 2.5, halfway from x = -20 to 0.
        const double times[] = {0, 1, 2, 3, 4};
        HostToolpath toolpath = path.Host();
        toolpath.times = times;
        OSV_SetToolpath(scene.view, &toolpath);
    }

    ~ToolpathDisplay() override { OSV_SetColorTheme(m_theme, 0); }

    void LookFromTheFront()
    {
        const HostCameraAxes front{.up = {0, 0, 1}, .towardsEye = {0, -1, 0}};
        const HostViewPair centre;
        const HostViewPair size{kWidth / kPixelsPerMillimetre, kHeight / kPixelsPerMillimetre};
        OSV_SetCamera(scene.view, &front, &centre, &size);
    }

    // The window shows 160 by 120 mm. Pixel column 400 is x = 20, and row 320 is z = -20, as rows
    // count downwards.
    static double X(double pixel) { return (pixel - kWidth / 2) / kPixelsPerMillimetre; }
    static double Z(double pixel) { return (kHeight / 2 - pixel) / kPixelsPerMillimetre; }

    void ExpectFeedsBetween(double left, double right)
    {
        const Picture::Region feeds = scene.SettledPicture().Find(IsFeed);
        EXPECT_NEAR(X(feeds.left), left, 2.0); // The tool point hides this much.
        EXPECT_NEAR(X(feeds.right), right, 2.0);
        EXPECT_NEAR(Z(feeds.CentreY()), -20.0, 0.3);
    }

    Scene scene{Placement::Offscreen, kWidth, kHeight};

private:
    // The initialiser reads the theme before the constructor's body replaces it, so this is the
    // one to restore.
    const HostColorTheme m_theme = OSV_GetColorTheme(0);
};

TEST_F(ToolpathDisplay, TheToolStandsAtThePlaybackPosition)
{
    scene.Set(HostTools{FlatMill(4, 20).WithShank(4, 30).WithHolder(10, 45)});
    LookFromTheFront();
    for (const auto& [position, x, z] : {std::tuple(0.125, -40.0, -10.0), {0.625, -10.0, -20.0}, {1.0, 20.0, -20.0}})
    {
        scene.Seek(position);
        const Picture picture = scene.SettledPicture();
        picture.Save("toolpath-at-" + std::to_string(position));

        // Just above the tip the cutter is 8 mm wide, and near the top the holder 20 mm.
        for (const auto& [height, radius] : {std::pair(15.0, 4.0), {40.0, 10.0}})
        {
            // Height 15 lies on the cutter, which ends at 20, and height 40 on the holder, above
            // the shank's end at 30. With the tip at z = -20 and height 15, the row is 240 + 5 * 4
            // = 260. The rapid at x = -40 crosses that row too, which is why its colour is left
            // out below.
            const int row = static_cast<int>(kHeight / 2 - (z + height) * kPixelsPerMillimetre);
            std::vector<int> lit;
            for (int column = 0; column < kWidth; ++column)
                if (const Rgb c = picture.At(column, row); c != Rgb{} && !IsRapid(c))
                    lit.push_back(column);
            ASSERT_FALSE(lit.empty());
            EXPECT_NEAR(X(lit.front()), x - radius, 0.5) << position;
            // A column's number marks its left edge, so the right edge of the last lit one is a
            // column further.
            EXPECT_NEAR(X(lit.back() + 1), x + radius, 0.5) << position;
        }
        // The pixel lies three rows below the tip, where the cutter cannot cover the point.
        EXPECT_TRUE(IsToolPoint(picture.At(static_cast<int>(kWidth / 2 + x * kPixelsPerMillimetre) + 2,
                                           static_cast<int>(kHeight / 2 - z * kPixelsPerMillimetre) + 3)));
    }
}

TEST_F(ToolpathDisplay, HidingRemovesJustThoseMoves)
{
    LookFromTheFront();
    ExpectFeedsBetween(-40, 20);
    EXPECT_NEAR(X(scene.window.Capture().Find(IsRapid).CentreX()), -40.0, 0.3);

    // Operations count from 0 here. Hiding 1 takes away the second one, from -20 to 20, and hiding
    // 2 changes nothing more.
    OSV_SetToolpathOperationVisibility(scene.view, 1, false);
    OSV_SetToolpathOperationVisibility(scene.view, 2, false);
    ExpectFeedsBetween(-40, -20);

    OSV_SetToolpathOperationVisibility(scene.view, 1, true);
    OSV_Command(scene.view, Command::ToggleRapidMoves);
    ExpectFeedsBetween(-40, 20);
    EXPECT_EQ(scene.window.Capture().Find(IsRapid).count, 0);

    // Position 0.75 is time 3, where the tool reaches x = 0.
    scene.Seek(0.75);
    OSV_SetToolpathMode(scene.view, ToolpathMode::FromStart);
    ExpectFeedsBetween(-40, 0);

    OSV_SetToolpathMode(scene.view, ToolpathMode::RemainingDimmed);
    ExpectFeedsBetween(-40, 20);
    const Picture dimmed = scene.window.Capture();
    // Dimmed feeds still pass IsFeed with its limit of 60. The higher limit of 140 keeps just the
    // bright ones, which must end at the tool.
    EXPECT_NEAR(X(dimmed.Find([](const Rgb& c) { return IsFeed(c) && c[0] > 140; }).right), 0.0, 2.0);
}

TEST_F(ToolpathDisplay, IsDrawnBoldWhenItFillsTheWindowWithItsRapids)
{
    // The points grow with the lines, and show it better.
    OSV_Command(scene.view, Command::TogglePoints);
    const auto pointPixels = [&](double reach)
    {
        ToolpathBuilder path;
        // Only the rapids reach further out, while the feed and the number of points stay the
        // same. Up to 55 everything still fits into the window's 60 above and below the centre, so
        // more pixels mean larger points.
        path.Tool("T1", {-reach, 0, reach}).Rapid({-10, 0, -20}).Feed({10, 0, -20}).Rapid({reach, 0, -reach});
        scene.Set(path);
        LookFromTheFront();
        return scene.SettledPicture().Find(Rgb{60, 195, 250}).count; // the theme's point colour
    };
    const int normal = pointPixels(20);     // the toolpath's box covers a tenth of the window
    EXPECT_GT(pointPixels(55), 2 * normal); // nearly all of it
}

TEST_F(ToolpathDisplay, IsFramedAtFirstAndFollowsTheHostsMoves)
{
    OSV_RotateView(scene.view, 10.0, 20.0);
    EXPECT_GT(scene.SettledPicture().Find(IsFeed).count, 100);

    OSV_SetView(scene.view, StandardView::Front);
    const Picture::Region front = scene.SettledPicture().Find(IsFeed);
    EXPECT_NEAR(front.CentreX(), kWidth / 2, 3.0);
    EXPECT_LT(front.bottom - front.top, 4);
    EXPECT_GT(front.right - front.left, kWidth / 2);
    EXPECT_GT(front.left, 0);

    // The eye moves up by a tenth of the window's height, and to the left by a twentieth of its width.
    OSV_PanView(scene.view, 0.2, 0.1);
    const Picture::Region panned = scene.SettledPicture().Find(IsFeed);
    EXPECT_NEAR(panned.CentreX() - front.CentreX(), kWidth / 20, 1.5);
    EXPECT_NEAR(panned.CentreY() - front.CentreY(), kHeight / 10, 1.5);
}

TEST_F(ToolpathDisplay, TrackingKeepsTheToolInItsPlace)
{
    LookFromTheFront();
    scene.Seek(0.5);
    // The frame lets the tool arrive at x = -20 before tracking starts from there.
    scene.RunFrame();
    OSV_Command(scene.view, Command::ToggleTrackTool);
    scene.Seek(1.0);
    // The tool goes on from -20 to 20, so the picture slides 40 to the left under it, and the
    // feeds from -40 to 20 appear at -80 to -20.
    ExpectFeedsBetween(-80, -20);
}

TEST_F(ToolpathDisplay, FollowsTheMouse)
{
    LookFromTheFront();
    const Picture::Region before = scene.SettledPicture().Find(IsFeed);
    // A frame runs after each action, so that no two of them fall into the same one.
    const auto step = [&](auto... actions) { ((actions(), scene.RunFrame()), ...); };
    HostWindow& window = scene.window;

    step([&] { window.MoveMouse(500, 100); }, [&] { window.Press(Mouse::Right); }, [&] { window.MoveMouse(530, 80); },
         [&] { window.Release(Mouse::Right); });
    const Picture::Region panned = scene.SettledPicture().Find(IsFeed);
    EXPECT_NEAR(panned.CentreX() - before.CentreX(), 30, 1.5);
    EXPECT_NEAR(panned.CentreY() - before.CentreY(), -20, 1.5);

    step([&] { window.Press(Mouse::WheelForwards); }, [&] { window.Release(Mouse::WheelForwards); });
    const Picture::Region zoomed = scene.SettledPicture().Find(IsFeed);
    // The feeds were 60 mm or 240 pixels long. One wheel step scales them by about e to the power
    // 0.1, and the absolute value accepts either direction.
    EXPECT_NEAR(std::abs(std::log((zoomed.right - zoomed.left) / 240.0)), 0.1, 0.02);

    step([&] { window.Press(Mouse::Middle); }, [&] { window.Release(Mouse::Middle); });
    EXPECT_NEAR(scene.SettledPicture().Find(IsFeed).CentreX(), kWidth / 2, 3.0);
}

TEST(Framing, AViewChosenBeforehandIsTheFirstOne)
{
    Scene scene(Placement::Offscreen, kWidth, kHeight);
    OSV_Command(scene.view, Command::HideInterface);
    OSV_SetView(scene.view, StandardView::Top);
    scene.Set(ToolpathBuilder().Jump({500, 0, 0}).Rapid({500, 40, 0}).Rapid({520, 40, 30}));

    const Picture::Region rapids =
        scene.SettledPicture().Find([](const Rgb& c) { return c[0] > 100 && c[0] > c[1] + 30 && c[1] > c[2] + 5; });
    EXPECT_NEAR(rapids.CentreX(), kWidth / 2, 2.0);
    // From the top the path measures 20 by 40, hence twice as high as wide. Its climb of 30 in z
    // would show from other sides.
    EXPECT_NEAR(rapids.bottom - rapids.top, 2 * (rapids.right - rapids.left), 5);
}

TEST(Framing, AStockWithoutAToolpathCanBeViewedFromAnySide)
{
    Scene scene(Placement::Offscreen, kWidth, kHeight);
    OSV_Command(scene.view, Command::HideInterface);
    const HostStockDefinition block{
        .kind = StockKind::BoxBySize, .length = 10, .boxLength = 80, .boxWidth = 40, .quality = 0};
    EXPECT_EQ(OSV_CreateStock(scene.view, block), 0);

    const auto stock = [](const Picture& picture)
    { return picture.Find([](const Rgb& c) { return c[0] < 12 && c[1] > 50 && std::abs(c[1] - c[2]) < 4; }); };
    scene.WaitForPicture([&](const Picture& picture) { return stock(picture).count > 1000; });

    OSV_SetView(scene.view, StandardView::Front);
    scene.WaitForPicture(
        [&](const Picture& picture)
        {
            const Picture::Region face = stock(picture);
            // The front face is 80 by 10, a ratio of 8, while the top with 80 by 40 would give
            // only 2.
            return face.count > 1000 && face.right - face.left > 7 * (face.bottom - face.top);
        });
}

TEST(Tools, ComeBackWithUniqueNumbers)
{
    Scene scene;
    EXPECT_EQ(OSV_GetCompensationTable(scene.view).count, 0u);
    scene.Set(HostTools{FlatMill(5, 30).Id("a").Number(3), FlatMill(5, 31).Id("b").Number(3),
                        FlatMill(5, 32).Id("c").Number(0), FlatMill(5, 33).Id("d").Number(5)});

    const HostToolTable table = OSV_GetToolTable(scene.view);
    const CompensationTable compensation = OSV_GetCompensationTable(scene.view);
    ASSERT_EQ(table.toolCount, 4u);
    ASSERT_EQ(compensation.count, 4u);
    // The first tool with number 3 keeps it, and so does the one with 5. The second 3 and the 0
    // get the lowest free numbers, 1 and 2.
    for (const auto& [i, number] : {std::pair(0, 3u), {1, 1u}, {2, 2u}, {3, 5u}})
    {
        EXPECT_EQ(table.tools[i].toolNumber, number);
        EXPECT_EQ(compensation.entries[i].toolNumber, number);
        EXPECT_FLOAT_EQ(compensation.entries[i].offset[2], 30.0f + i);
    }
}

} // namespace
} // namespace Testing
