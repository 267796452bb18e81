#include "tests/ui/InterfaceTest.h"

#include "Ostrel/ui/CollisionRows.h"

#include <gmock/gmock.h>

namespace Ostrel::UI
{
namespace
{

class Appearance : public InterfaceTest
{
protected:
    ~Appearance() override { ApplyBuiltInTheme(kDarkTheme); }

    void FillEveryPanel()
    {
        ShowFullScene();
        UiTextRecord record{.position = {12.5, -140.25, 3}, .showMoveInfo = true, .moveStart = {10, 0, 0}};
        record.move = {.type = MoveType::ArcCounterClockwise, .end = {0, 10, 0}, .arcAxis = {0, 0, 1}};
        record.hasTool = true;
        record.toolNumber = 12;
        record.toolName = u"Schaftfräser Ø12 mit Eckenradius 0,5 lang";
        record.operationName = u"Черновая обработка";
        record.feed = 1250.0;
        record.spindleSpeed = 8000.0;
        record.totalTime = 3723.0;
        ui.UpdatePositionInfo(record, nullptr);
        ui.SetMeasurementInfo(false, {0, 0, 0}, {3, 4, 12});
        ui.SetListItems(std::vector<std::u16string>(14, u"3 Finish the pocket's floor and its walls"));
        ui.SetMachineAxes({{AxisLetterCode::X, -500, 500}, {AxisLetterCode::Z, -300, 0}, {AxisLetterCode::C, 0, 0}});
        ui.SetAxisPositions({120.25, 40.0, -90.0});
        ui.ShowCuttingPlaneInput({1.0f, 12.5f, 3.0f}, 1, true);
        ui.SetProgressSections({1, 3, 4, 7, 10}, {2, 3, 4, 5, 6});
        ui.ShowPlaybackTime(0.5);
        ui.ShowCollisionStop(0.5, u"Tool Holder", u"Stock");
        ui.SetProgress(7, 60);
        ui.SetAnnotation(u"-0.025");
        const CollisionReportItem report[] = {{.type = CollisionType::StoppedSpindle, .startTime = 75.0},
                                              {.type = CollisionType::Holder, .startTime = 12.0}};
        ui.SetCollisionRows(CollisionRows(report, context.labels));

        State& shown = state();
        shown.operationsListShown = shown.axisSlidersShown = shown.stockQualityShown = shown.stockColorsShown = true;
        shown.compareColorsShown = shown.collisionPanelShown = shown.compareShown = true;
        shown.playback.speed = 0.8;
        shown.playback.autoStartArmed = false;
    }
};

TEST_F(Appearance, EveryPanelTakesTheThemeAtEitherDpi)
{
    FillEveryPanel();
    Click({kWidth - 5 - 1198 + 4 + 3.5f * 70, 70}); // opens the stock menu
    ui.SetItemChecked(UICommand::ColorByTool, true);
    for (const int theme : {kDarkTheme, kLightTheme})
        for (const int scale : {1, 2})
        {
            ApplyBuiltInTheme(theme);
            ui.ApplyTheme();
            context.dpi = glm::uvec2(UIContext::kBaseDpi * scale);
            context.dpiScale = glm::vec2(scale);
            context.windowSize = glm::vec2(kWidth, kHeight) * context.dpiScale;
            Hover(glm::vec2(500, 500) * context.dpiScale);

            const ColorTheme colors = CurrentTheme();
            const glm::ivec2 size = context.windowSize;
            const Testing::Canvas canvas(size.x, size.y, {colors.background, 1.0f});
            ui.Paint();
            canvas.Save("interface-theme" + std::to_string(theme) + "-scale" + std::to_string(scale));

            const auto expectAt = [&](int x, int y, const glm::vec4& color)
            {
                const glm::vec3 blended = 255.0f * glm::mix(colors.background, glm::vec3(color), color.a);
                EXPECT_LT(glm::distance(glm::vec3(canvas.At(x * scale, y * scale)), blended), 2.0f) << x << ", " << y;
            };
            expectAt(400, 30, colors.panelBackground); // the playback panel
            expectAt(1590, 300, colors.popupBackground);
            expectAt(80, 10, colors.sliderFill); // 60 % of the progress bar's 132 pixels
            expectAt(83, 10, colors.popupBackground);
            expectAt(118, 20, glm::vec4(0.0f)); // the playback panel's corner is rounded off
            expectAt(300, 450, glm::vec4(0.0f));
        }
}

TEST_F(Appearance, TheLegendRunsFromGougeAtTheBottomToExcessAtTheTop)
{
    state().compareShown = true;
    Pass();
    const Testing::Canvas canvas(kWidth, kHeight);
    ui.Paint();

    const auto strongestChannel = [&](int y)
    {
        const glm::ivec3 color = canvas.At(kWidth - 48, y);
        return std::max_element(&color.r, &color.r + 3) - &color.r;
    };
    EXPECT_EQ(strongestChannel(260), 0);
    EXPECT_EQ(strongestChannel(450), 1);
    EXPECT_EQ(strongestChannel(640), 2);
}

TEST_F(Appearance, AnUnchangedInterfaceLetsTheViewIdle)
{
    for (const bool filled : {false, true})
    {
        if (filled)
            FillEveryPanel();
        Pass();
        EXPECT_TRUE(ui.TakeChanged());
        Pass();
        EXPECT_FALSE(ui.TakeChanged());
    }
    state().holderShown = false; // shows nowhere in the interface, but in the scene
    EXPECT_TRUE(ui.TakeChanged());
}

TEST_F(Appearance, ADisabledInterfaceNeitherDrawsNorTakesTheMouse)
{
    FillEveryPanel();
    Hover({400, 870});
    EXPECT_TRUE(ui.IsMouseOverUI());

    state().enabled = false;
    Click({400, 833});
    EXPECT_FALSE(ui.IsMouseOverUI());
    EXPECT_FALSE(ui.TakeSeek());
    const Testing::Canvas canvas(160, 90);
    ui.Paint();
    EXPECT_THAT(canvas.Pixels(), testing::Each(0));
}

} // namespace
} // namespace Ostrel::UI
