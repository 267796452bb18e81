/*
 * Checks the filled interface's colours and measures, the legend, idling and the disabled state.
 * FillEveryPanel feeds the interface through its setters and its State, a pass turns that into
 * drawing records, and a test reads those records or paints them onto a Canvas and probes pixels.
 * The records are those of the last pass, so one has to come between a change and the look at its
 * result.
 */
#include "tests/ui/InterfaceTest.h"

#include "Ostrel/ui/CollisionRows.h"

#include <gmock/gmock.h>

#include <set>

namespace Ostrel::UI
{
namespace
{

class Appearance : public InterfaceTest
{
protected:
    // The theme is set by a free function and outlives the fixture, so a later test could
    // otherwise start in light colours.
    ~Appearance() override { ApplyBuiltInTheme(kDarkTheme); }

    // Ends without a pass, so a caller runs one before looking at records or pixels. ShowFullScene
    // comes first because it passes an empty position record, which the full one then replaces.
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
    // The toolbar is 1198 wide and ends 5 before the right edge. Past an inset of 4, 3.5 buttons
    // of 70 lead to the middle of the fourth, at x = 646.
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
            // Runs the pass that takes in the theme and sizes just set, with the cursor away from
            // the points probed below.
            Hover(glm::vec2(500, 500) * context.dpiScale);

            const ColorTheme colors = CurrentTheme();
            const glm::ivec2 size = context.windowSize;
            const Testing::Canvas canvas(size.x, size.y, {colors.background, 1.0f});
            ui.Paint();
            canvas.Save("interface-theme" + std::to_string(theme) + "-scale" + std::to_string(scale));

            // Takes points in unscaled pixels and blends the colour over the background by its
            // alpha, so vec4(0) asks for the bare background. The limit of 2 out of 255 leaves
            // room for rounding.
            const auto expectAt = [&](int x, int y, const glm::vec4& color)
            {
                const glm::vec3 blended = 255.0f * glm::mix(colors.background, glm::vec3(color), color.a);
                EXPECT_LT(glm::distance(glm::vec3(canvas.At(x * scale, y * scale)), blended), 2.0f) << x << ", " << y;
            };
            expectAt(400, 30, colors.panelBackground); // the playback panel
            expectAt(1590, 300, colors.popupBackground);
            // 60 % of 132 is 79.2, so the probes at 80 and 83 lie on either side of the fill's
            // right edge.
            expectAt(80, 10, colors.sliderFill); // 60 % of the progress bar's 132 pixels
            expectAt(83, 10, colors.popupBackground);
            expectAt(118, 20, glm::vec4(0.0f)); // the playback panel's corner is rounded off
            expectAt(300, 450, glm::vec4(0.0f));
        }
}

TEST_F(Appearance, PanelsKeepTheirMeasures)
{
    FillEveryPanel();
    Pass();
    const Overlay& panels = ui.Panels();
    // Turns fractions of the window, with y upwards, into pixels from the top left: left, top,
    // width and height.
    const auto screenRect = [](const UIElement& element)
    {
        const Rect rect = element.GetRect();
        return glm::vec4(rect.Left() * kWidth, (1.0f - rect.Top()) * kHeight, rect.size.x * kWidth,
                         rect.size.y * kHeight);
    };
    // T and M can have different side bearings, so columns are compared by where the pen stood,
    // not by where the ink starts.
    const auto penX = [&](glm::vec2 corner, char16_t character) { return corner.x - Glyph(character).bearing.x; };
    const auto drawnIn = [&](char16_t character, const glm::vec4& box)
    {
        std::vector<glm::vec2> inside;
        for (const glm::vec2 corner : Drawn(character))
            if (corner.x >= box.x && corner.x < box.x + box.z && corner.y >= box.y && corner.y < box.y + box.w)
                inside.push_back(corner);
        // Sorted by height and then from left to right, so teas[0] belongs to "Time", teas[1] to
        // "Type", and ones[0] to the legend's upper limit.
        std::ranges::sort(inside, {}, [](glm::vec2 corner) { return std::pair(corner.y, corner.x); });
        return inside;
    };

    // The heading of the collision report: "Time", "Type" and "Message" start at 0, 0.15 and 0.4 of the list's width.
    const glm::vec4 report = screenRect(panels.collisionReport);
    const glm::vec4 heading(report.x + 4, report.y + 171, report.z - 8, 24);
    const std::vector<glm::vec2> teas = drawnIn(u'T', heading);
    const std::vector<glm::vec2> ems = drawnIn(u'M', heading);
    ASSERT_EQ(teas.size(), 2u);
    ASSERT_EQ(ems.size(), 1u);

    // The legend's two limits stand as far from its top and its bottom edge, 16 pixels to their middles.
    const glm::vec4 legend = screenRect(panels.compareLegend);
    // If a glyph's top lies d below its line's middle, the gaps are 16 + d above and 16 - d below.
    // Their sum is 32 whatever d the font has.
    const std::vector<glm::vec2> ones = drawnIn(u'1', legend);
    ASSERT_EQ(ones.size(), 2u);

    // On a toolbar button, the first line of the label is dimmer than the second.
    const glm::vec4 bar = screenRect(panels.toolbar);
    const glm::vec4 headToggle(bar.x + 4 + 14 * 70, bar.y, 70, bar.w);
    // The set merges glyphs that share a line, coded 1 or 2, and an alpha. With one alpha on each
    // line it has two entries, the upper line's first.
    std::set<std::pair<float, float>> lineAlphas; // the top of each glyph, and its alpha
    for (const Qrx::InstanceVertexData& record : panels.surface.instances)
    {
        const glm::vec2 corner(record.position.x * kWidth, (1.0f - record.position.y - record.size.y) * kHeight);
        if (record.textureSelector == static_cast<float>(TextureSelector::Font) && corner.x >= headToggle.x &&
            corner.x < headToggle.x + headToggle.z && corner.y >= headToggle.y &&
            corner.y < headToggle.y + headToggle.w)
            lineAlphas.emplace(corner.y > bar.y + 60 ? 2.0f : 1.0f, record.color.a);
    }

    // Columns within the snapping to whole pixels, whole pixels, and alphas.
    constexpr float kPixel = 1.0f;
    constexpr float kWhole = 1e-3f;
    constexpr float kExact = 1e-6f;
    const std::tuple<const char*, float, float, float> measures[] = {
        {"Type column", penX(teas[1], u'T') - penX(teas[0], u'T'), 0.15f * heading.z, kPixel},
        {"Message column", penX(ems[0], u'M') - penX(teas[0], u'T'), 0.4f * heading.z, kPixel},
        {"legend limits", (ones[0].y - legend.y) + (legend.y + legend.w - ones[1].y), 32.0f, kWhole},
        {"stop panel", screenRect(panels.stopPanel).w, 16 + 2 * 17 + 5, kWhole},
        {"measurement panel", screenRect(panels.measurementPanel).w, 16 + 9 * 17 + 8 + 17 + 5, kWhole},
        {"label lines", static_cast<float>(lineAlphas.size()), 2.0f, kExact},
        {"first line", lineAlphas.begin()->second, 0.8f, kExact},
        {"second line", lineAlphas.rbegin()->second, 1.0f, kExact},
    };
    for (const auto& [what, measured, expected, tolerance] : measures)
        EXPECT_NEAR(measured, expected, tolerance) << what;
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
        // The channels lie one after the other, so the pointer difference is 0 for red, 1 for
        // green and 2 for blue.
        return std::max_element(&color.r, &color.r + 3) - &color.r;
    };
    EXPECT_EQ(strongestChannel(260), 0);
    EXPECT_EQ(strongestChannel(450), 1);
    EXPECT_EQ(strongestChannel(640), 2);
}

TEST_F(Appearance, AnUnchangedInterfaceLetsTheViewIdle)
{
    // Each round makes two passes with the same input: the first has something new to report, the
    // second must not, whether the panels are bare or filled.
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
    // No pass comes between the edit and this check, so the edit alone has to count as a change.
    EXPECT_TRUE(ui.TakeChanged());
}

TEST_F(Appearance, ADisabledInterfaceNeitherDrawsNorTakesTheMouse)
{
    FillEveryPanel();
    // Shows that the enabled interface does take the mouse; without this, the checks below would
    // also hold for one that ignores it throughout.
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
