/*
 * Clicks through the toolbar and its menus and checks the commands and state switches that result.
 * The fixture shows a full scene, because button positions are counted from the right edge of a
 * bar that holds every button. An icon acts at once, while the caption below it opens or closes a
 * menu. A command is polled after each click, and reading it clears it.
 */
#include "tests/ui/InterfaceTest.h"

namespace Ostrel::UI
{
namespace
{

/// The buttons of a full toolbar, from left to right.
enum Button
{
    // Icon computes positions from these values, so they must keep the order on screen, and
    // kButtonCount must stay last.
    kTool,
    kWorkpiece,
    kFixture,
    kStock,
    kQuality,
    kZoom,
    kCompare,
    kCrossSection,
    kToolpath,
    kStopConditions,
    kCollision,
    kView,
    kMeasure,
    kMachine,
    kHead,
    kTable,
    kBase,
    kButtonCount
};

class Toolbar : public InterfaceTest
{
protected:
    Toolbar() { ShowFullScene(); }

    // Buttons are 70 pixels wide and end 9 pixels from the right edge. In a window 1600 wide,
    // kBase is centred at 1556 and kTool at 436.
    static glm::vec2 Icon(int button) { return {kWidth - 9 - 70 * (kButtonCount - button - 0.5f), 25}; }
    static glm::vec2 Caption(int button) { return {Icon(button).x, 70}; }

    /// The commands of an open menu's rows, found by clicking down it until it closes.
    std::vector<int> CommandsInMenu(int button)
    {
        std::vector<int> commands;
        Click(Caption(button));
        // The comma operator moves the cursor before asking whether it is over the interface. Rows
        // are 26 pixels apart, and the first step past the last row ends the loop, so no shown
        // panel may lie below the menu.
        for (float y = 98; Hover({Icon(button).x, y}), ui.IsMouseOverUI(); y += 26)
        {
            Click(context.cursor);
            commands.push_back(static_cast<int>(ui.PollCommand()));
        }
        // A click on the empty scene closes the menu, so that the next call opens its own with one
        // click.
        Click({600, 700});
        return commands;
    }
};

TEST_F(Toolbar, EachButtonFlipsItsSwitchAndIssuesItsCommand)
{
    const struct
    {
        Button button;
        // Null for a button that only issues a command. Command 0 is the reverse case, a button
        // that only changes the state.
        bool State::*flips;
        int command;
    } cases[] = {
        {kTool, nullptr, 39},
        {kWorkpiece, &State::workpieceShown, 4},
        {kFixture, &State::fixtureShown, 5},
        {kStock, &State::stockShown, 0},
        {kQuality, &State::stockQualityShown, 0},
        {kZoom, nullptr, 6},
        {kCompare, &State::compareShown, 0},
        {kCrossSection, nullptr, 7},
        {kToolpath, &State::toolpathShown, 0},
        {kStopConditions, nullptr, 10},
        {kCollision, &State::collisionPanelShown, 0},
        {kView, nullptr, 8},
        {kMeasure, nullptr, 64},
        {kMachine, &State::machineShown, 0},
        {kHead, &State::headShown, 1},
        {kTable, &State::tableShown, 2},
        {kBase, &State::baseShown, 3},
    };
    for (const auto& [button, flips, command] : cases)
    {
        State expected = state();
        if (flips)
            expected.*flips ^= true;
        Click(Icon(button));
        // The whole state is compared, so a click that changes anything besides its own switch
        // fails too.
        EXPECT_TRUE(state() == expected) << button;
        EXPECT_EQ(static_cast<int>(ui.PollCommand()), command) << button;
        EXPECT_EQ(ui.PollCommand(), UICommand::None) << button;
    }
}

TEST_F(Toolbar, MenusStayOpenAndListTheirRowsInOrder)
{
    // 0 stands for the rows that the toolbar carries out itself.
    using Commands = std::vector<int>;
    EXPECT_EQ(CommandsInMenu(kTool), (Commands{39, 40}));
    EXPECT_EQ(CommandsInMenu(kStock), (Commands{0, 53, 54, 55, 52}));
    EXPECT_EQ(CommandsInMenu(kCompare), (Commands{63}));
    EXPECT_EQ(CommandsInMenu(kCrossSection), (Commands{56, 57, 58, 59, 60, 61}));
    EXPECT_EQ(CommandsInMenu(kStopConditions), (Commands{9, 10, 11, 12, 13, 14, 15, 16}));
    EXPECT_EQ(CommandsInMenu(kView), (Commands{8, 41, 42, 45, 46, 43, 44, 47, 48, 49, 50}));
    EXPECT_EQ(CommandsInMenu(kToolpath),
              (Commands{0, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 32, 33, 34, 35, 36, 37, 38}));

    // Colouring and showing by operation need the toolpath's operations, not the list of them.
    context.operationListsEnabled = false;
    state().scene.toolChangeStopAvailable = state().scene.travelLimitsAvailable = false;
    EXPECT_EQ(CommandsInMenu(kStock), (Commands{0, 53, 54, 55, 52}));
    // Command 36 has the same index as in the full list above, so no row before it has gone.
    EXPECT_EQ(CommandsInMenu(kToolpath).at(18), 36);
    // Commands 9 and 15 are gone, as the scene no longer offers the tool change stop and the
    // travel limits.
    EXPECT_EQ(CommandsInMenu(kStopConditions), (Commands{10, 11, 12, 13, 14, 16}));
}

TEST_F(Toolbar, AnOpenMenuKeepsClicksFromThePanelUnderIt)
{
    state().collisionPanelShown = true;
    // This point lies on the panel's button and also under the open View menu, which must take the
    // click.
    const glm::vec2 runButton(1300, 144);
    Click(Caption(kView));
    Click(runButton);
    EXPECT_EQ(ui.PollCommand(), UICommand::ViewBottom);
    EXPECT_FALSE(ui.PollCollisionPanel().runClicked);

    // The menu is still open after its row was clicked, so this click closes it and the next one
    // reaches the panel.
    Click(Caption(kView));
    Click(runButton);
    EXPECT_TRUE(ui.PollCollisionPanel().runClicked);
}

TEST_F(Toolbar, ItOffersOnlyWhatTheSceneHolds)
{
    state().positionPanelShown = false; // the bar moves to the top left
    const auto barWidth = [&](const SceneContents& scene)
    {
        // The bar is laid out anew only in a pass, so one must run before the width is measured.
        state().scene = scene;
        Pass();
        context.cursor = {5.5f, 40};
        // Walks right pixel by pixel until the cursor leaves the bar. A bar is 8 pixels plus 70
        // for each button, so 78, 428 and 358 mean one, six and five buttons.
        while (ui.IsMouseOverUI())
            ++context.cursor.x;
        return context.cursor.x - 5.5f;
    };
    EXPECT_EQ(barWidth({}), 78);
    EXPECT_EQ(barWidth({.hasStock = true}), 428);
    EXPECT_EQ(barWidth({.hasTool = true, .hasMachine = true, .travelLimitsAvailable = true}), 358);
}

} // namespace
} // namespace Ostrel::UI
