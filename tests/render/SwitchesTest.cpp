// The view's plain switches: the one table that ties each to its question, command and toolbar item.

#include "Ostrel/render/Switches.h"
#include "Ostrel/ui/UIManager.h"
#include "tests/render/InsideView.h"

#include <gtest/gtest.h>

#include <set>

namespace Testing
{
namespace
{

TEST(Switches, EachQuestionCommandAndItemStandsForOneSwitch)
{
    std::set<Question> questions;
    std::set<Command> commands;
    std::set<UICommand> items;
    for (const Switch& entry : Switches())
    {
        EXPECT_TRUE(questions.insert(entry.question).second) << "question " << int(entry.question);
        EXPECT_EQ(SwitchAnswering(entry.question), &entry);
        if (entry.command)
        {
            EXPECT_TRUE(commands.insert(*entry.command).second) << "command " << int(*entry.command);
            EXPECT_EQ(SwitchFlippedBy(*entry.command), &entry);
        }
        if (entry.item != UICommand::None)
        {
            EXPECT_TRUE(items.insert(entry.item).second) << "item " << int(entry.item);
            EXPECT_EQ(SwitchFlippedBy(entry.item), &entry);
        }
    }
    EXPECT_EQ(SwitchFlippedBy(UICommand::None), nullptr);
    EXPECT_EQ(SwitchFlippedBy(Command::Redraw), nullptr);
    EXPECT_EQ(SwitchAnswering(Question::Playing), nullptr) << "answered from what the view does, not by a switch";
}

// A command flips the switch, the question reads it back at once and after the frame, and the toolbar's item shows
// it checked, whichever of the table's switches it is.
TEST(Switches, ACommandFlipsItsSwitchWhichTheQuestionAndTheToolbarShow)
{
    Scene scene(Placement::Offscreen, 320, 240);
    scene.Set(HostTools{FlatMill(3, 20)});
    scene.Set(ToolpathBuilder().Tool("T1", {0, 0, 10}).Feed({30, 0, 10}));
    scene.RunFrame();
    const auto checked = [&](UICommand item)
    { return Inside(scene, [&](Render& view) { return view.Ui().IsItemChecked(item); }); };

    for (const Switch& entry : Switches())
    {
        if (!entry.command)
            continue;
        SCOPED_TRACE(testing::Message() << "question " << int(entry.question));
        const bool before = OSV_Question(scene.view, entry.question) != 0;
        ASSERT_EQ(OSV_Command(scene.view, *entry.command), 0);
        // The quality panel opens only beside a stock; the others flip.
        const bool expected = entry.question == Question::QualityPanelShown ? false : !before;
        EXPECT_EQ(OSV_Question(scene.view, entry.question) != 0, expected) << "at once";
        scene.RunFrame();
        EXPECT_EQ(OSV_Question(scene.view, entry.question) != 0, expected) << "after a frame";
        EXPECT_EQ(Inside(scene, [&](Render& view) { return *entry.find(view); }), expected) << "in the view";
        if (entry.item != UICommand::None)
        {
            EXPECT_EQ(checked(entry.item), expected) << "checked in the toolbar";
        }
    }
}

} // namespace
} // namespace Testing
