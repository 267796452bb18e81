/*
 * Drives the panels through simulated mouse and keyboard input and checks what each one hands back
 * or leaves in the shared state. A test makes a panel visible by a flag or a Show call, acts at
 * fixed pixel positions, and then polls. Polling uses up an answer, so the same input is not
 * reported twice and the order of polls matters. The positions follow the panels' layout, so a
 * change of margins or row heights has to be carried over here.
 */
#include "tests/ui/InterfaceTest.h"

namespace Ostrel::UI
{
namespace
{

/// Without a toolbar, a panel of the right-hand column has its top right corner at (1594, 5).
using Panels = InterfaceTest;

// Fourteen pixels in from the corner on both axes, so it serves whichever panel stands at the top
// of the column.
constexpr glm::vec2 kCloseButton{1580, 19};
constexpr glm::vec2 kElsewhere{700, 400};

glm::vec2 CoordinateField(int row)
{
    // Rows are 17 pixels apart, so row 2 lies at y = 70.
    return {1500, 36 + 17 * row};
}

TEST_F(Panels, TypingOneCoordinateLeavesTheOthersExact)
{
    // These digits would be lost in a short decimal text. Rebuilding an untouched coordinate from
    // its displayed text would therefore break the exact comparisons below.
    const glm::vec3 position(1.23456789f, 7.0f, -0.00001f);
    ui.ShowCuttingPlaneInput(position, 1, false);
    // The plane is given for axis 1, so row 0 edits y here, whereas the workpiece panel further
    // down has z in row 2.
    Replace(CoordinateField(0), u"12.5");
    GnomonInput input = ui.PollGnomonInput();
    EXPECT_EQ(input.mode, GnomonMode::CuttingPlane);
    EXPECT_EQ(input.position, glm::vec3(position.x, 12.5f, position.z));
    Enter();
    EXPECT_FALSE(ui.IsEditingText());
    // The typed value was already reported, so ending the edit with Enter gives nothing new.
    EXPECT_EQ(ui.PollGnomonInput().mode, GnomonMode::None);

    ui.SetUnitFactor(1.0 / 25.4);
    ui.ShowWorkpiecePositionInput(position);
    // Text is read in the display unit and reported in millimetres: 0.5 * 25.4 = 12.7.
    Replace(CoordinateField(2), u"0.5");
    Click(kCloseButton);
    input = ui.PollGnomonInput();
    EXPECT_EQ(input.mode, GnomonMode::Workpiece);
    EXPECT_EQ(input.position, glm::vec3(position.x, position.y, 12.7f));
    // Closing without Enter still delivers the typed value. The answer keeps the mode it belongs
    // to, although the panel's own mode is already None.
    EXPECT_TRUE(input.closed);
    EXPECT_EQ(ui.GetGnomonMode(), GnomonMode::None);
    EXPECT_FALSE(context.textInputActive);
}

TEST_F(Panels, AFieldEditsLikeAnyTextBox)
{
    const struct
    {
        std::u16string_view typed;
        // Key counts for one pass. With 123 in the field, 45 and one Backspace leave 1234; two
        // steps left put the caret after the 2; Delete gives 124; a point gives 12.4; and nine
        // Backspaces stop at the start of the text, leaving 4.
        int backspaces, deletes, lefts;
        float value;
    } steps[] = {
        {u"45", 1, 0, 0, 1234}, // in one frame, Backspace takes the character just typed
        {u"", 0, 0, 2, 1234},   {u"", 0, 1, 0, 124},  {u".", 0, 0, 0, 12.4f},
        {u"", 9, 0, 0, 4},      {u"nan", 0, 0, 0, 0}, {u"0000000000123", 3, 0, 0, 0},
    };
    ui.ShowWorkpiecePositionInput({});
    Replace(CoordinateField(0), u"123");
    float value = 0.0f;
    for (const auto& step : steps)
    {
        context.backspaceCount = step.backspaces;
        context.deleteCount = step.deletes;
        context.leftArrowCount = step.lefts;
        Type(step.typed);
        // A poll without a change gives None, so the last reported value is carried on, as in the
        // step that only moves the caret.
        if (const GnomonInput input = ui.PollGnomonInput(); input.mode != GnomonMode::None)
            value = input.position.x;
        EXPECT_EQ(value, step.value) << &step - steps;
    }

    // Dragging across the text selects it, and twelve characters are all that fit.
    Enter();
    Press({1585, 36});
    Hover({1400, 36});
    Pass();
    // The selection is replaced as a whole. Ten zeros and 12 fill the twelve places, the 3 is
    // dropped, and the value is 12.
    Type(u"0000000000123");
    EXPECT_EQ(ui.PollGnomonInput().position.x, 12.0f);

    // Losing the window's focus ends the edit, but only once a pass has run.
    context.focused = false;
    Pass();
    EXPECT_FALSE(ui.IsEditingText());
}

TEST_F(Panels, AxesTakeTypedAndDraggedPositionsInHostUnits)
{
    using enum AxisLetterCode;
    // Each axis takes 36 pixels, with its text 14 pixels below its slider. The slider starts at x
    // = 1408 and is 178 pixels long.
    const auto field = [](int row) { return glm::vec2(1475, 50 + 36 * row); };
    const auto slider = [](int row, float place) { return glm::vec2(1408 + 178 * place, 36 + 36 * row); };
    state().axisSlidersShown = true;
    // Each axis has a letter, a lower and an upper limit. Equal limits, as for Y and C, stand for
    // none.
    ui.SetMachineAxes({{X, 0, 254}, {Y, 0, 0}, {C, 0, 0}, {T, 1, 12}});
    EXPECT_TRUE(state().scene.travelLimitsAvailable);
    ui.SetAxisPositions({300, 400, 370, 1});
    Pass();
    // Positions set by the host are not echoed as user input, not even X = 300, which is beyond
    // its limit of 254.
    EXPECT_TRUE(ui.PollAxisSliders().empty());

    Replace(field(2), u"-9");
    ui.SetAxisPositions({300, 400, -9, 1}); // the pose follows, and must not replace what is being typed
    Type(u"0");
    Replace(field(1), u"400");
    Replace(field(3), u"2.6");
    // One poll gathers the edits of several axes. C holds -90, from -9 and the 0 typed after the
    // pose update. Y is reported although it already stood at 400, and T is rounded from 2.6 to a
    // whole 3.
    EXPECT_EQ(ui.PollAxisSliders(), (AxisValueMap{{C, -90}, {Y, 400}, {T, 3}}));
    Click(kElsewhere);
    EXPECT_FALSE(ui.IsEditingText());

    ui.SetUnitFactor(1.0 / 25.4);
    Replace(field(0), u"99");
    // 99 inches are 2514.6 mm, which is held to the upper limit of 254.
    EXPECT_EQ(ui.PollAxisSliders(), (AxisValueMap{{X, 254}}));
    Click(slider(0, 0.5f));
    Click(slider(2, 0.25f));
    const AxisValueMap dragged = ui.PollAxisSliders();
    EXPECT_NEAR(dragged.at(X), 127.0, 1e-3);
    // Without limits a rotary slider spans one full turn, so a quarter of the way is 90 degrees.
    EXPECT_NEAR(dragged.at(C), 90.0, 1e-3);
}

TEST_F(Panels, AnAxisShowsItsPositionInTheDisplayUnit)
{
    using enum AxisLetterCode;
    const auto shown = [&](int row) { return TextIn({1450, 36.0f * row + 38}, {1540, 36.0f * row + 62}); };
    // The centre of the round dot on the row's slider, 0 to 1 along it.
    const auto dot = [&](int row)
    {
        for (const Qrx::InstanceVertexData& record : ui.Panels().surface.instances)
        {
            // Instances are stored as fractions of the window with y counted upwards, while the
            // tests use pixels counted downwards. Hence the scaling here and the subtraction from
            // 1 for the centre.
            const glm::vec2 size = glm::vec2(record.size) * glm::vec2(kWidth, kHeight);
            const glm::vec2 centre((record.position.x + record.size.x / 2) * kWidth,
                                   (1.0f - record.position.y - record.size.y / 2) * kHeight);
            // The dot is told from other shapes by being fully round, square to half a pixel,
            // larger than 4 pixels, and within 6 pixels of the row's slider.
            if (record.roundness == 1.0f && size.x > 4.0f && std::abs(size.x - size.y) < 0.5f && centre.x > 1400 &&
                std::abs(centre.y - (36.0f + 36.0f * row)) < 6.0f)
                return (centre.x - 1408) / 178;
        }
        // A missing dot fails the test, since no comparison with NAN holds.
        return NAN;
    };
    state().axisSlidersShown = true;
    ui.SetMachineAxes({{X, -500, 500}, {Y, 0, 0}, {C, 0, 0}, {A, 0, 0}});
    // X runs from -500 to 500, so 25.4 puts its dot at 525.4 / 1000 = 0.5254. Angles ignore the
    // unit factor and keep their sign in the text: -370 reads -10, while the dot wraps round to
    // 350 of 360 degrees.
    const struct
    {
        double unitFactor;
        std::vector<double> positions;
        std::vector<std::u16string> texts;
        std::vector<double> dots;
    } cases[] = {
        // A rotary axis without limits goes round; a linear one shows where it is, and its dot stops at an end.
        {1.0, {750, 400, 370, -90}, {u"750", u"400", u"10", u"-90"}, {1, 1, 10 / 360.0, 0.75}},
        {1.0 / 25.4, {25.4, -12.7, -370, 0}, {u"1", u"-0.5", u"-10", u"0"}, {0.5254, 0, 350 / 360.0, 0}},
    };
    for (const auto& [unitFactor, positions, texts, dots] : cases)
    {
        ui.SetUnitFactor(unitFactor);
        ui.SetAxisPositions(positions);
        Pass();
        for (int row = 0; row < 4; ++row)
        {
            EXPECT_EQ(shown(row), texts[row]) << row;
            // The tolerance of 0.01 is just under two pixels of the slider.
            EXPECT_NEAR(dot(row), dots[row], 0.01) << row;
        }
    }
}

TEST_F(Panels, TheCompareRangeStaysPositive)
{
    state().compareShown = true;
    Replace({1540, 82}, u"-2");
    Replace({1540, 99}, u"-0.25");
    Click({1418, 45});
    // The range of -2 is refused and reads 1, whereas the stock to leave may be negative.
    EXPECT_TRUE(state().comparison == (Comparison{.range = 1.0f, .stockToLeave = -0.25f, .lessShown = false}));
    Replace({1540, 82}, u"0.05");
    EXPECT_EQ(state().comparison.range, 0.05f);

    // A field that is no longer drawn gives the keyboard up for good.
    state().stockShown = false;
    // The focus is dropped by a pass that does not draw the field, so this one must run before the
    // stock is shown again.
    Pass();
    state().stockShown = true;
    Pass();
    EXPECT_FALSE(ui.IsEditingText());
}

TEST_F(Panels, TheQualityIsReportedWhenTheSliderIsLetGo)
{
    // The slider has 23 stops, numbered 0 to 22, over 188 pixels.
    const auto step = [](int index) { return glm::vec2(1394 + 188.0f * index / 22, 37); };
    const glm::vec2 leftBox(1435, 75);
    state().stockQualityShown = true;
    ui.ShowStockQuality({});
    Press(step(3));
    Hover(step(21));
    // Nothing is reported while the button is held; the pass that follows releases it.
    EXPECT_FALSE(ui.PollStockQuality().level);
    Pass();
    const QualityInput::Level level = ui.PollStockQuality().level.value();
    EXPECT_EQ(level.quality, 1.0);
    EXPECT_EQ(level.iterations, 4u);

    Click(leftBox);
    EXPECT_EQ(ui.PollStockQuality().lucidra, true);
    // The left box now reports refine instead. It is already ticked, so the click turns it off and
    // false is reported.
    ui.SetEngineAvailable(false);
    Click(leftBox);
    Click({1540, 75}); // Simplify needs Refine
    const QualityInput input = ui.PollStockQuality();
    EXPECT_EQ(input.refine, false);
    EXPECT_FALSE(input.simplify);

    Click(kCloseButton);
    EXPECT_FALSE(state().stockQualityShown);
}

TEST_F(Panels, WhenTheEngineGoesAwayRefineStandsInForEnhance)
{
    const struct
    {
        bool enhance, refine;
        // Refine is reported only when it has to be switched on. If it was on already, or enhance
        // was off, nothing changes and nothing is reported.
        std::optional<bool> reported;
    } cases[] = {{true, false, true}, {true, true, std::nullopt}, {false, false, std::nullopt}};
    for (const auto& [enhance, refine, reported] : cases)
        for (const bool goneFirst : {false, true}) // the engine goes away, or was gone when the stock was defined
        {
            ui.SetEngineAvailable(!goneFirst);
            ui.ShowStockRemoval(refine, true);
            ui.ShowStockQuality({.enhance = enhance});
            ui.SetEngineAvailable(false);
            Pass();
            EXPECT_EQ(ui.PollStockQuality().refine, reported) << enhance << refine << goneFirst;
        }
}

TEST_F(Panels, TheCollisionPanelReportsSettingsAndChosenLines)
{
    state().collisionPanelShown = true;
    ui.SetCollisionRows({{3.0, u"", u""}, {8.0, u"", u""}});
    Click({1414, 115});
    Replace({1520, 149}, u"0.5");
    Click({1400, 225});
    const CollisionInput input = ui.PollCollisionPanel();
    EXPECT_TRUE(input.settings == (CollisionSettings{0.5f, CollisionSettings::kWorkpieceOnlyRapid, false}));
    // The click lands on the second row, and the answer is that row's time, not its index.
    EXPECT_EQ(input.chosenSeconds, 8.0);

    ui.SetCollisionCheckRunning(true);
    ui.PollCollisionPanel();
    ui.SetCollisionCheckRunning(false);
    // The refresh falls due when a running check ends.
    EXPECT_TRUE(ui.PollCollisionPanel().refreshDue);
}

TEST_F(Panels, TheOperationsListScrollsAndReportsAChoiceOnce)
{
    const auto chosenAt = [&](float y)
    {
        Click({50, y});
        return ui.PollNavigation().operation;
    };
    state().operationsListShown = true;
    ui.SetListItems(std::vector<std::u16string>(100, u"Drill"));
    EXPECT_EQ(chosenAt(37), NavigationInput::kAllOperations);
    Wheel({50, 100}, -10);
    // The first row stands for all operations and a wheel notch moves one row. After ten notches
    // the eleventh row, operation 9, is where the first one was.
    EXPECT_EQ(chosenAt(37), 9);
    EXPECT_FALSE(ui.PollNavigation().operation);

    Press({190, 150});
    // The drag goes far below the window, so the list must stop at its end, with operation 99 in
    // the last visible row.
    Hover({190, 5000});
    Pass();
    EXPECT_EQ(chosenAt(657), 99);

    // The range of an operation that is gone must not outlive it.
    ui.SetListItems({u"Face"});
    EXPECT_EQ(ui.PollNavigation().operation, NavigationInput::kAllOperations);
}

TEST_F(Panels, AListRowTakesClicksOnlyWhereItIsSeen)
{
    state().operationsListShown = true;
    ui.SetListItems(std::vector<std::u16string>(100, u"Drill"));
    Wheel({50, 100}, -1.25); // the first operation's row slides a quarter under the heading, from y = 24.75
    // This point is inside the row but in the part hidden by the heading; y = 35 is in the part
    // still seen.
    Click({50, 27});
    EXPECT_FALSE(ui.PollNavigation().operation);
    Click({50, 35});
    EXPECT_EQ(ui.PollNavigation().operation, 0);
}

TEST_F(Panels, AStopMessageGoesForGoodWhenThePlaybackMoves)
{
    const auto showsMessageAt = [&](double time)
    {
        ui.ShowPlaybackTime(time);
        Pass();
        const Testing::Canvas canvas(kWidth, kHeight, glm::vec4(1.0f));
        ui.Paint();
        // The canvas starts out white, so any other colour here means that the message was
        // painted.
        return canvas.At(1500, 890) != glm::ivec3(255);
    };
    ui.ShowLimitStop(0.5, 'B');
    EXPECT_TRUE(showsMessageAt(0.5));
    EXPECT_FALSE(showsMessageAt(0.500001));
    // Returning to the time of the stop must not bring the message back.
    EXPECT_FALSE(showsMessageAt(0.5));
}

TEST_F(Panels, ARubberBandHasOrderedCornersWhicheverWayItIsDragged)
{
    state().selectionActive = true;
    Press({1200, 675});
    Hover({400, 225});
    EXPECT_FALSE(ui.PollSelection());
    Pass();
    const SelectionRectangle band = ui.PollSelection().value();
    // Corners are fractions of the window: 400 and 1200 of 1600 pixels give 0.25 and 0.75, as do
    // 225 and 675 of 900. Dragging from the larger values to the smaller must still give left
    // below right and bottom below top.
    EXPECT_EQ(glm::dvec4(band.left, band.bottom, band.right, band.top), glm::dvec4(0.25, 0.25, 0.75, 0.75));
}

} // namespace
} // namespace Ostrel::UI
