// The numbered questions and commands. The numbers are what hosts are compiled against, so they stand here as such.

#include "tests/support/StockScene.h"

#include <gtest/gtest.h>

#include <set>

namespace Testing
{
namespace
{

using Ids = std::set<uint32_t>;

// Puts every question numbered 0 to 44 to the view and keeps the numbers answered yes. A question
// numbered above 44 goes unnoticed by all the tests here until the bound is raised.
Ids Affirmed(Render* view)
{
    Ids ids;
    for (uint32_t id = 0; id <= 44; ++id)
        if (OSV_Question(view, Question{id}))
            ids.insert(id);
    return ids;
}

/// The questions whose answers the command changes.
Ids Flipped(Render* view, uint32_t command)
{
    // The answers must be taken before the command runs, since they are the only record of the
    // earlier state.
    const Ids before = Affirmed(view);
    EXPECT_EQ(OSV_Command(view, Command{command}), 0);
    Ids flipped;
    // Both sets iterate in ascending order, as the algorithm requires. An answer that turns to yes
    // and one that turns to no are both reported, so the result does not tell the direction.
    std::ranges::set_symmetric_difference(before, Affirmed(view), std::inserter(flipped, flipped.end()));
    return flipped;
}

TEST(Commands, AViewStartsWithTheseAnswers)
{
    EXPECT_EQ(Affirmed(nullptr), Ids());
    EXPECT_EQ(OSV_Command(nullptr, Command::Redraw), 1);
    // The temporary scene lives until the end of the full expression, so its view stays valid
    // while the questions are asked.
    EXPECT_EQ(Affirmed(Scene(Placement::Offscreen).view), (Ids{2, 3, 9, 12, 13, 14, 15, 22, 35, 36}));

    const Scene hidden;
    EXPECT_EQ(Affirmed(hidden.view), (Ids{2, 3, 9, 12, 13, 14, 15, 16, 36}));
    // One view takes all the commands in turn, so each meets the state that the earlier ones left.
    for (uint32_t command = 0; command <= 58; ++command)
        EXPECT_EQ(OSV_Command(hidden.view, Command{command}), 0) << "without camera or renderers";
}

TEST(Commands, AViewHasAMachineOnceTheHostHasGivenOneEvenOneThatCouldNotBeRead)
{
    const std::function<void(Render*)> machines[] = {
        [](Render* view) { OSV_CreateDefaultMachine(view, MachineUnit::Metric); },
        [](Render* view) { OSV_CreateMachine(view, u"[1, 2]", DefinitionLayout::Definition, MachineUnit::Metric); },
        [](Render* view) { OSV_LoadMachine(view, u"nowhere/", DefinitionLayout::Definition, MachineUnit::Metric); },
    };
    for (const auto& give : machines)
    {
        // A new scene for each machine, because the first expectation needs a view that has not
        // been given one yet.
        const Scene scene;
        EXPECT_FALSE(OSV_Question(scene.view, Question::HasMachine));
        // The call waits for the frame that takes the machine, and the answer is there when it returns.
        give(scene.view);
        EXPECT_TRUE(OSV_Question(scene.view, Question::HasMachine));
        TakeErrorMessages();
    }
}

TEST(Commands, EachChangesExactlyItsOwnAnswers)
{
    // The order matters, as all steps share one view. Question 3 starts as yes, so the first 5
    // changes nothing, 6 turns it off, a second 6 changes nothing and the next 5 restores it.
    // Likewise 10, 11 and 12 each end the previous choice: 12 gives way to 10, 10 to 11, and 11 to
    // 12.
    const std::pair<uint32_t, Ids> steps[] = {
        {0, {1}},   {1, {2}},   {3, {}},        {5, {}},        {6, {3}},       {6, {}},    {5, {3}},   {7, {9}},
        {8, {}},    {9, {}},    {10, {10, 12}}, {11, {10, 11}}, {12, {11, 12}}, {13, {13}}, {14, {14}}, {15, {15}},
        {16, {}},   {17, {16}}, {18, {18}},     {19, {19}},     {20, {20}},     {22, {}},   {21, {}},   {25, {21}},
        {26, {24}}, {27, {22}}, {29, {}},       {28, {}},       {30, {23}},     {31, {25}}, {32, {26}}, {38, {29}},
        {39, {8}},  {39, {}},   {40, {8}},      {40, {}},       {41, {30}},     {47, {33}}, {48, {}},   {49, {34}},
        {50, {35}}, {51, {36}}, {52, {37}},     {53, {38}},     {54, {}},       {55, {40}}, {56, {42}}, {57, {43}},
        {33, {27}}, {34, {28}}, {45, {32}},     {45, {}},       {46, {32}},     {58, {}},
    };
    const Scene scene(Placement::Offscreen);
    for (const auto& [command, questions] : steps)
        EXPECT_EQ(Flipped(scene.view, command), questions) << "command " << command;
}

TEST(Commands, RemovingTheStockEndsWhatDependsOnIt)
{
    StockScene scene;
    scene.Set(BoxStock({0, 0, 0}, {10, 10, 10}));
    const StockCompareSettings compare{.enabled = true, .tolerance = 0.25f};
    OSV_SetStockCompare(scene.view, &compare);
    // Without a stock, command 3 changes nothing in the test above, and neither does 54.
    EXPECT_EQ(Flipped(scene.view, 4), Ids{4});
    EXPECT_EQ(Flipped(scene.view, 3), Ids{4});
    EXPECT_EQ(Flipped(scene.view, 54), Ids{39});

    // Commands 4 and 3 have cancelled out, so question 4 stands as it did before them, while 39 is
    // still as 54 left it. Removing the stock changes both at once.
    EXPECT_EQ(Flipped(scene.view, 2), (Ids{4, 39}));
    EXPECT_EQ(OSV_GetStock(scene.view).kind, StockKind::None);
    EXPECT_EQ(OSV_GetStockCompare(scene.view), compare) << "the next stock is compared as this one was";
}

} // namespace
} // namespace Testing
