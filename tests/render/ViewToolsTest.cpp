// The view's tools: which tool the playback shows at a position, whether the toolpath names any tool of the table, and
// what the host's assignment of holders to slots changes; no window is needed.

#include "Ostrel/render/ViewTools.h"

#include "Ostrel/machine/Machine.h"
#include "Ostrel/render/ViewDisplay.h"
#include "Ostrel/toolpath/ToolpathData.h"
#include "Ostrel/tools/ToolAssembly.h"
#include "Quarrix/Source/math/Fnv1a.h"
#include "tests/support/HostToolpath.h"
#include "tests/support/HostTools.h"

#include <gtest/gtest.h>

namespace Ostrel
{
namespace
{

constexpr double kPrecision = 0.02;

/// A toolpath of two moves of equal length with "T1", then two with "T2".
class ViewToolsOnAPath : public testing::Test
{
protected:
    // The four moves are 10 long each, 40 in all, so "T1" has the first half of the path and "T2"
    // the second: position 0.25 asks for "T1" and 0.75 for "T2".
    ViewToolsOnAPath()
    {
        Testing::ToolpathBuilder path;
        path.Tool("T1", {0, 0, 10}).Feed({10, 0, 10}).Feed({20, 0, 10});
        toolpath.SetToolpath(path.Tool("T2", {20, 0, 10}).Feed({30, 0, 10}).Feed({40, 0, 10}).Host());
    }

    // The fixture is built for each test, so no test sees a toolpath that another one changed.
    ToolpathData toolpath;
};

TEST_F(ViewToolsOnAPath, ThePlaybackShowsTheTablesToolOrTheStandInForOneThatItLacks)
{
    ViewTools tools;
    Testing::HostTools table{Testing::FlatMill(5, 30).Id("T1")};
    tools.Table().SetToolTable(table.Table(), kPrecision);

    const ToolAssembly* first = tools.ToolAt(&toolpath, 0.25);
    ASSERT_NE(first, nullptr);
    // The same pointer, not merely an equal tool: the playback gets the table's own assembly,
    // which is found by the hash of its name.
    EXPECT_EQ(first, tools.Table().FindTool(Qrx::Fnv1a("T1")));
    EXPECT_FALSE(first->MeshesHidden());

    const ToolAssembly* standIn = tools.ToolAt(&toolpath, 0.75);
    ASSERT_NE(standIn, nullptr) << "a tool that the table lacks still shows its point and axis";
    EXPECT_TRUE(standIn->MeshesHidden());

    EXPECT_EQ(tools.ToolAt(nullptr, 0.25), nullptr);
    ToolpathData empty;
    empty.SetToolpath(Testing::ToolpathBuilder().Host());
    EXPECT_EQ(tools.ToolAt(&empty, 0.5), nullptr) << "no move, no tool";

    tools.Release();
    EXPECT_EQ(tools.ToolAt(&toolpath, 0.25), nullptr) << "released tools are not handed out";
    EXPECT_EQ(tools.ToolAt(&toolpath, 0.75), nullptr);
}

TEST_F(ViewToolsOnAPath, TheTableHasAToolOfTheToolpathOnlyWhenAToolChangeNamesOneOfIt)
{
    // "T2" comes with the second tool change, so looking at the first one alone would not be
    // enough.
    const struct
    {
        const char* id;
        bool has;
    } cases[] = {{"T1", true}, {"T2", true}, {"T3", false}};
    for (const auto& [id, has] : cases)
    {
        ViewTools tools;
        Testing::HostTools table{Testing::FlatMill(5, 30).Id(id)};
        tools.Table().SetToolTable(table.Table(), kPrecision);
        EXPECT_EQ(tools.HasToolOf(&toolpath), has) << id;
        EXPECT_FALSE(tools.HasToolOf(nullptr)) << id;
    }
    EXPECT_FALSE(ViewTools().HasToolOf(&toolpath)) << "an empty table";
}

TEST(ViewTools, HoldersInSlotsOutlastANewTableAndRenewTheSlotsAxes)
{
    ViewTools tools;
    Machine machine;
    ViewDisplay display;
    const SlotMounting slots{tools, machine, display};

    // The slots are filled before there is any tool table, so the assignments cannot depend on
    // one.
    slots.Mount({{3, 1}, {5, 0}});
    EXPECT_TRUE(display.TakeSlotAxesChange());
    EXPECT_FALSE(machine.SlotToolsMounted()) << "a machine mounts the slots' tools only once it has mounted any";

    Testing::HostTools table{Testing::FlatMill(5, 30)};
    tools.Table().SetToolTable(table.Table(), kPrecision);
    // A new table replaces the tools but has to leave the host's assignments as they were.
    EXPECT_EQ(tools.Table().GetSlotAssignments(), (SlotAssignments{{3, 1}, {5, 0}}));

    // An empty list replaces the earlier assignments instead of adding nothing to them, and it too
    // counts as a change of the slots' axes.
    slots.Mount({});
    EXPECT_TRUE(tools.Table().GetSlotAssignments().empty()) << "the host emptied the slots";
    EXPECT_TRUE(display.TakeSlotAxesChange());
}

} // namespace
} // namespace Ostrel
