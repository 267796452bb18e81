/*
 * Loads machines through the host's entry points and checks the geometry records, origins, tool
 * offsets, errors and pictures that come of them. A machine arrives in two steps, its definition
 * and then its meshes; OSV_LoadMachine takes both from a folder, while OSV_CreateMachine takes
 * text and leaves the meshes to a following call. Tests that load a folder run a frame before they
 * read the records. Return values say little about a bad definition, so the tests read the shared
 * error list and empty it as they go.
 */
#include "tests/support/FixtureMachines.h"
#include "tests/support/StockScene.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>

#include <array>
#include <span>
#include <string>
#include <thread>

namespace Testing
{
namespace
{

using testing::ElementsAre;

// Describes the same machine as kGroupedLayout, and the two must be changed together because their
// records are compared byte for byte. No mesh is supplied for absent.stl, to show that a part
// without one is left out of the list.
constexpr const char16_t* kPlainLayout = uR"({
    "Unit": "Imperial", "CenterTable": [0, 1, 2], "BaseGUID": "base",
    "Models": [{"Path": "frame.stl", "Color": [1, 0.5, 0]},
               {"Path": "ways.stl", "Unit": "inch", "Mounting": "Adjustable", "Origin": [1, 2, 3]}],
    "Head": {"AxisLetter": "Z", "AxisType": "Linear", "Direction": [0, 0, 1], "Models": ["head.stl"], "GUID": "z"},
    "Table": {"AxisLetter": "X", "AxisType": "Linear", "Direction": [1, 0, 0], "Models": ["table.stl", "absent.stl"]}})";

// Vectors are written by component here, and one left out counts as zero: {"Z": 1} is the other
// layout's [0, 0, 1], and {"Y": 1, "Z": 2} its table centre [0, 1, 2].
constexpr const char16_t* kGroupedLayout = uR"({"MachineDefinition": {
    "Header": {"Unit": "Imperial"}, "WorkpieceTransformation": {"Y": 1, "Z": 2},
    "MachinePartGroups": [
        {"Type": "Base", "GUID": "base", "Geometry": [{"Path": "frame.stl", "Color": {"R": 1, "G": 0.5, "B": 0}},
            {"Path": "ways.stl", "Unit": "inch", "Mounting": "Adjustable", "Origin": [1, 2, 3]}]},
        {"Type": "Head", "Axis": {"Name": "Z", "Type": "Translation", "Vector": {"Z": 1}, "GUID": "z",
                                  "Geometry": ["head.stl"]}},
        {"Type": "Table", "Axis": {"Name": "X", "Type": "Translation", "Vector": {"X": 1, "Y": 0, "Z": 0},
                                   "Geometry": [{"Path": "table.stl"}, {"Path": "absent.stl"}]}}]}})";

/// Returns the folder's name with its separator, as OSV_LoadMachine wants it.
std::u16string WriteMachine(const TempFolder& root, const std::filesystem::path& folder, const MachineKit& kit)
{
    // Passing the text through a path converts it from UTF-16 to the narrow string that is
    // written.
    root.Write(folder / "Definition.json", std::filesystem::path(kit.definition).string());
    for (const auto& [path, bytes] : kit.files)
        root.Write(folder / path, bytes);
    // Joining an empty name adds the trailing separator and nothing else.
    return (root / folder / "").u16string();
}

// Comparing raw bytes covers every field of every record, ids included, so loading the same
// machine twice must give the same ids.
std::string RecordBytes(Render* view)
{
    const HostArray<GeometryRecord> records = OSV_GetGeometries(view);
    return {reinterpret_cast<const char*>(records.begin()), reinterpret_cast<const char*>(records.end())};
}

/// The file of each machine part, and "group" for each group.
std::vector<std::u16string> Names(Render* view)
{
    std::vector<std::u16string> names;
    for (const GeometryRecord& record : OSV_GetGeometries(view))
        names.push_back(record.kind == GeometryKind::MachineComponent ? record.meshPath : u"group");
    return names;
}

ToolpathBuilder Diagonal()
{
    // Runs between opposite corners, so that a change of position along the path moves both X and
    // Y.
    return ToolpathBuilder().Tool("T1", {-40, -25, 30}).Feed({-40, -25, -3}).Feed({40, 25, -3});
}

TEST(HostMachine, BothLayoutsFromFolderAndFromTextGiveTheSameRecords)
{
    Scene scene;
    scene.Set(Diagonal());
    const TempFolder root;
    std::vector<std::string> records;
    for (const auto& [layout, text] : {std::pair(DefinitionLayout::Definition, kPlainLayout),
                                       std::pair(DefinitionLayout::MachineDefinition, kGroupedLayout)})
    {
        // Only the definition is this test's own; the meshes are the fixture mill's, found by the
        // names the definition uses.
        const MachineKit kit{text, MakeMill().files};
        const std::u16string folder = WriteMachine(root, u"rev2.5/Fräse", kit);

        OSV_LoadMachine(scene.view, folder.c_str(), layout, MachineUnit::Metric);
        scene.RunFrame();
        records.push_back(RecordBytes(scene.view));

        OSV_CreateMachine(scene.view, text, layout, MachineUnit::Metric);
        OSV_LoadMachineModels(scene.view, ToHostArray(kit.Models()));
        records.push_back(RecordBytes(scene.view));

        // Neither form ends in a separator, and no file of the second name is written: both have
        // to lead to the folder. The dot in rev2.5 must not be taken for the start of an
        // extension.
        for (const char16_t* path : {u"rev2.5/Fräse", u"rev2.5/Fräse.json"})
        {
            OSV_LoadMachineModelsPath(scene.view, (root / path).u16string().c_str());
            records.push_back(RecordBytes(scene.view));
        }
    }

    // Each layout adds four sets of records, one from the folder, one from text and two from the
    // paths, so all eight must equal the first.
    EXPECT_EQ(std::ranges::count(records, records.front()), std::ssize(records));
    EXPECT_THAT(Names(scene.view),
                ElementsAre(u"group", u"group", u"group", u"head.stl", u"table.stl", u"frame.stl", u"ways.stl"));

    // The last of the seven names above, ways.stl. Its origin (1, 2, 3) less the table centre (0,
    // 1, 2) gives the (1, 1, 1) expected below.
    const GeometryRecord ways = OSV_GetGeometries(scene.view)[6];
    EXPECT_EQ(ways.hidden, GeometryVisibility::Excluded);
    EXPECT_THAT(ways.position, ElementsAre(1.0f, 1.0f, 1.0f)) << "its origin point, from the table centre, in inches";
    // The table centre's height of 2 inches is 2 x 25.4 = 50.8 in the view's millimetres, and
    // reads 2 again once the view is switched to inches.
    EXPECT_FLOAT_EQ(OSV_GetMachineOrigin(scene.view).z, 50.8f);
    OSV_SetUnits(scene.view, 1);
    EXPECT_FLOAT_EQ(OSV_SuggestMachineOrigin(scene.view).z, 2.0f);

    // The positions are given from the machine origin, and follow it.
    MachineOrigin origin = OSV_GetMachineOrigin(scene.view);
    // The view now counts in inches, so this moves the origin by one inch and takes exactly 1 off
    // the x of each position.
    origin.x += 1.0f;
    OSV_SetMachineOrigin(scene.view, &origin);
    EXPECT_THAT(OSV_GetGeometries(scene.view)[6].position, ElementsAre(0.0f, 1.0f, 1.0f));
}

TEST(HostMachine, LoadingAgainAddsNoPartsAndTheHostsModelsStay)
{
    Scene scene;
    scene.Set(Diagonal());
    const TempFolder root;
    MachineKit kit{kPlainLayout, MakeMill().files};
    const std::u16string folder = WriteMachine(root, "mill", kit);
    // Adds a mesh to the part whose GUID is "z", the head. It is listed after all the definition's
    // own parts.
    root.Write("mill/config.json", R"({"UserConfiguration": {"Models": [{"GUID": "z", "Geometry": ["motor.stl"]}]}})");

    OSV_LoadMachine(scene.view, folder.c_str(), DefinitionLayout::Definition, MachineUnit::Metric);
    scene.RunFrame();
    const std::vector<std::u16string> names = Names(scene.view);
    EXPECT_EQ(names.back(), u"motor.stl");
    OSV_LoadMachineModelsPath(scene.view, folder.c_str());
    EXPECT_EQ(Names(scene.view), names);

    // Shrinks only the kit in memory; the folder on disk keeps every mesh.
    std::erase_if(kit.files, [](const auto& file) { return file.first != u"head.stl"; });
    OSV_LoadMachine(scene.view, folder.c_str(), DefinitionLayout::Definition, MachineUnit::Metric);
    // The host's models come after the folder's and must still be the ones in use once a frame has
    // run. Were the folder's meshes to win, the frame and table would be listed again.
    OSV_LoadMachineModels(scene.view, ToHostArray(kit.Models()));
    scene.RunFrame();
    EXPECT_THAT(Names(scene.view), ElementsAre(u"group", u"head.stl"));
}

TEST(HostMachine, AMalformedDefinitionGivesTheEmptyMachineAndAnError)
{
    Scene scene;
    const MachineKit mill = MakeMill();
    // A parser that calls itself for each bracket would run out of stack on this text; it has to
    // end in an error instead.
    const std::u16string tooDeep(100'000, u'[');
    // Besides text that does not parse, the cases cover text that parses but has the wrong shape:
    // an array at the top, a word among numbers, a number too large for a float, and a number or
    // string where an object belongs.
    const std::pair<const char16_t*, DefinitionLayout> definitions[] = {
        {nullptr, {}},
        {uR"({"Models": ["frame.stl")", {}},
        {u"[1, 2]", {}},
        {tooDeep.c_str(), {}},
        {uR"({"Models": ["frame.stl"], "CenterTable": [0, "one", 0]})", {}},
        {uR"({"Models": ["frame.stl"], "Head": {"Center": [1e300, 0, 0]}})", {}},
        {uR"({"Models": ["frame.stl"], "Revolver": {"Slots": [5]}})", {}},
        {uR"({"MachineDefinition": {"MachinePartGroups": ["Base"]}})", DefinitionLayout::MachineDefinition},
        {u"[1, 2]", DefinitionLayout::MachineDefinition}};
    for (const auto& [text, layout] : definitions)
    {
        // A good machine goes in first each round, so the empty list below shows that the bad
        // definition replaced it, not that nothing was ever loaded.
        mill.LoadInto(scene.view);
        // Zero is returned for sound definitions too, so only the error list tells the two apart.
        EXPECT_EQ(OSV_CreateMachine(scene.view, text, layout, MachineUnit::Metric), 0);
        OSV_LoadMachineModels(scene.view, ToHostArray(mill.Models()));
        EXPECT_TRUE(OSV_GetGeometries(scene.view).empty());
        // The origin that a metric view has without any definition. A grouped text that merely
        // lacks its machine object gives zero instead, as a later test checks.
        EXPECT_EQ(OSV_GetMachineOrigin(scene.view).z, -250.0f);
        EXPECT_EQ(TakeErrorMessages().size(), 1u);
    }

    EXPECT_EQ(OSV_LoadMachine(scene.view, u"nowhere/", {}, MachineUnit::Metric), 0);
    EXPECT_THAT(TakeErrorMessages(), ElementsAre(testing::HasSubstr("nowhere/Definition.json")));
    EXPECT_EQ(OSV_CreateDefaultMachine(scene.view, MachineUnit::Metric), 0);
    EXPECT_TRUE(TakeErrorMessages().empty());
}

TEST(HostMachine, ACustomSlotListMayBeWrittenWithSpacesOrCommasAndAPieceThatIsNoNumberIsReported)
{
    // The mill holder of the lathe's turret, placed in slots by a rule; its mount moves each tool that it holds.
    const auto offsets = [](const std::u16string& rule, size_t errors)
    {
        MachineKit kit = MakeTurretLathe();
        const std::u16string holder = uR"({"Type": "MILL", )";
        // Inserts the rule as the first member after the holder's type, so the searched text has
        // to match the fixture's spelling and spacing exactly.
        kit.definition.insert(kit.definition.find(holder) + holder.size(), u"\"CompatibleSlots\": " + rule + u", ");
        Scene scene;
        kit.LoadInto(scene.view);
        HostTools tools;
        // Tool numbers 1 to 4 are the slots that the rules name, and entry i of the returned
        // offsets belongs to tool i + 1.
        for (uint32_t number = 1; number <= 4; ++number)
            tools.tools.push_back(FlatMill(3, 20).Id("T" + std::to_string(number)).Number(number));
        scene.Set(tools);

        std::vector<std::array<float, 3>> offsets;
        const CompensationTable table = OSV_GetCompensationTable(scene.view);
        for (const CompensationEntry& entry : std::span(table.entries, table.count))
            offsets.push_back({entry.offset[0], entry.offset[1], entry.offset[2]});
        EXPECT_EQ(TakeErrorMessages().size(), errors) << std::string(rule.begin(), rule.end());
        return offsets;
    };

    const auto held = offsets(uR"({"Type": "ALL"})", 0);
    const auto free = offsets(uR"({"Type": "NONE"})", 0);
    ASSERT_EQ(held.size(), 4u);
    // Asserted because the expectations below mix the two lists: where held and free agreed, they
    // could not show which slot was chosen.
    for (size_t i = 0; i < held.size(); ++i)
        ASSERT_NE(held[i], free[i]) << "the holder moves tool " << i + 1;

    const decltype(held) inTwoAndFour{free[0], held[1], free[2], held[3]};
    EXPECT_EQ(offsets(uR"({"Type": "CUSTOM", "CUSTOM": "2 4"})", 0), inTwoAndFour);
    // Spaces, tabs and commas may be mixed, and a slot with none of the four tools in it, here 9,
    // is passed over without an error.
    EXPECT_EQ(offsets(uR"({"Type": "CUSTOM", "CUSTOM": " 2,\t4 , 9"})", 0), inTwoAndFour);
    // A semicolon does not separate, so "4;2" is a single piece: its leading 4 is used, the rest
    // is dropped, and one error is reported. Only tool 4 is therefore held.
    EXPECT_EQ(offsets(uR"({"Type": "CUSTOM", "CUSTOM": "4;2"})", 1),
              (decltype(held){free[0], free[1], free[2], held[3]}));
}

TEST(HostMachine, AGroupedDefinitionWithoutItsMachineObjectIsAnEmptyMachineAtTheOrigin)
{
    Scene scene;
    const MachineKit mill = MakeMill();
    // These texts hold, in turn, the mill fixture's definition, an array where the object belongs,
    // nothing at all, and a locked machine with an empty header.
    for (const char16_t* text : {Example::kMillDefinition, u"{\"MachineDefinition\": [1]}", u"null",
                                 u"{\"MachineDefinitionLocked\": 1, \"MachineDefinition\": {\"Header\": {}}}"})
    {
        mill.LoadInto(scene.view);
        EXPECT_EQ(OSV_CreateMachine(scene.view, text, DefinitionLayout::MachineDefinition, MachineUnit::Metric), 0);
        OSV_LoadMachineModels(scene.view, ToHostArray(mill.Models()));
        EXPECT_TRUE(OSV_GetGeometries(scene.view).empty());
        const MachineOrigin origin = OSV_GetMachineOrigin(scene.view);
        EXPECT_EQ(glm::vec3(origin.x, origin.y, origin.z), glm::vec3(0.0f)) << "not the origin of no definition";
        // Unlike the malformed definitions above, these are accepted in silence.
        EXPECT_TRUE(TakeErrorMessages().empty());
    }
}

TEST(HostMachine, AComponentWithoutAMeshIsFoundByItsIdThoughTheListLeavesItOut)
{
    Scene scene;
    MachineKit kit = MakeMill();
    const std::u16string models = uR"("Models": [)";
    // Goes in as the first entry of the definition's model list, so that the probe is a part of
    // the machine itself.
    kit.definition.insert(kit.definition.find(models) + models.size(), uR"("probe.stl", )");
    kit.files[u"probe.stl"] = Solid().Box({0, 0, 0}, {10, 10, 10}).ToStl();
    kit.LoadInto(scene.view);
    const auto listed = OSV_GetGeometries(scene.view);
    const auto probe = std::ranges::find(listed, std::u16string_view(u"probe.stl"), &GeometryRecord::meshPath);
    ASSERT_NE(probe, listed.end());
    // Kept as a copy, since the id is needed after the models have been replaced.
    const std::u16string id = probe->id;

    // The same machine, whose probe has lost its file.
    kit.files.erase(u"probe.stl");
    // Only the meshes are replaced, not the definition, so the probe remains a component although
    // it has nothing to draw.
    OSV_LoadMachineModels(scene.view, ToHostArray(kit.Models()));
    // Drops whatever the missing mesh reported; this test is about the lookup.
    TakeErrorMessages();
    EXPECT_THAT(Names(scene.view), testing::Not(testing::Contains(u"probe.stl")));
    const GeometryRecord found = OSV_GetGeometry(scene.view, id.c_str());
    EXPECT_EQ(found.kind, GeometryKind::MachineComponent);
    EXPECT_EQ(std::u16string(found.meshPath), u"probe.stl");
    EXPECT_EQ(OSV_UpdateGeometry(scene.view, found), 0) << "as an update finds it";

    // The host's own geometry of the same id is found first.
    GeometryRecord jaw{.kind = GeometryKind::Fixture};
    // copy() writes no terminator; the zeros that jaw was initialised with provide it.
    id.copy(jaw.id, id.size());
    OSV_CreateGeometries(scene.view, {&jaw, 1}, false);
    TakeErrorMessages();
    EXPECT_EQ(OSV_GetGeometry(scene.view, id.c_str()).kind, GeometryKind::Fixture);
}

TEST(HostMachine, TheTailstockMeetsTheEndOfEachNewStock)
{
    Scene scene;
    MakeTurretLathe().LoadInto(scene.view);
    // The second, longer bar shows that the tailstock is placed anew for each stock and not just
    // for the first.
    for (const float end : {30.0f, 90.0f})
    {
        OSV_CreateStock(scene.view, BarStock(10, -70, end));
        const HostArray<GeometryRecord> records = OSV_GetGeometries(scene.view);
        const auto tailstock =
            std::ranges::find(records, static_cast<int32_t>(MountingCode::Tailstock), &GeometryRecord::mounting);
        ASSERT_NE(tailstock, records.end());
        EXPECT_GE(tailstock->position[2], end);
        EXPECT_LT(tailstock->position[2], end + 3.0f) << "it stops at the stock's grid, which has a margin";
    }
}

/// The paint of the fixture machines' moving parts, however it is lit.
bool IsMachineBlue(const Rgb& color)
{
    // Compares channels by ratio, so that shading hardly matters: (20, 80, 140) passes, and so
    // does the same paint at half the light, (10, 40, 70). The floor of 50 for blue drops
    // near-black pixels, whose ratios mean little.
    return color[2] > 50 && color[2] > 2.5 * color[0] && color[2] > 1.3 * color[1] && color[1] > 2 * color[0];
}

TEST(HostMachine, EachFixtureMachineIsDrawnAndMovesAlongThePath)
{
    const HostStockDefinition block = BoxStock({-50, -30, -20}, {50, 30, 0});
    const HostStockDefinition bar = BarStock(18, -80, 0);
    const struct
    {
        std::string name;
        MachineKit kit;
        HostStockDefinition stock;
        ToolpathBuilder path;
    } machines[] = {
        {"mill", MakeMill(), block, Diagonal()},
        {"trunnion", MakeTrunnion(), block, Diagonal().Axis({0.7, 0, 1.0}).Feed({0, 25, -3})},
        {"lathe", MakeTurretLathe(), bar,
         ToolpathBuilder()
             .Tool("T1", {60, 0, -10})
             .Feed({15, 0, -10})
             .Rapid({60, 0, -10})
             .Tool("T2", {60, 0, -35})
             .Feed({12, 0, -35})},
    };
    for (const auto& [name, kit, stock, path] : machines)
    {
        SCOPED_TRACE(name);
        Scene scene(Placement::Offscreen, 640, 480);
        kit.LoadInto(scene.view);
        // Both tools are given to every machine, though only the lathe's path changes to T2.
        scene.Set({FlatMill(5, 30).WithHolder(16, 60), BallMill(4, 50).Id("T2").Number(2)});
        scene.Set(path);
        OSV_CreateStock(scene.view, stock);
        OSV_Command(scene.view, Command::RunSimulation);
        OSV_Command(scene.view, Command::ToggleMachine);
        OSV_Command(scene.view, Command::HideInterface);
        OSV_Command(scene.view, Command::ToggleSlotAxes);
        OSV_SetView(scene.view, StandardView::Reset);

        std::vector<Picture::Region> paint;
        for (const double position : {0.2, 1.0})
        {
            scene.Seek(position);
            // Moving along the path also recuts the stock, so the picture waits until that has
            // finished.
            ASSERT_TRUE(scene.events.WaitFor(ListenerCode::StockFinished));
            const Picture picture = scene.SettledPicture();
            // The list's size before the push numbers the files 0 and 1.
            picture.Save("machine-" + name + "-" + std::to_string(paint.size()));
            paint.push_back(picture.Find(IsMachineBlue));
            EXPECT_GT(paint.back().count, 1000);
        }
        // The parts show a different amount of paint at the two positions, which is how their
        // movement is detected.
        EXPECT_NE(paint[0].count, paint[1].count);

        OSV_Command(scene.view, Command::ToggleMachine);
        // Toggled off, the paint must fall below half rather than to zero, which leaves room for
        // other pixels that happen to match.
        EXPECT_LT(scene.SettledPicture().Find(IsMachineBlue).count, paint[1].count / 2);
    }
}

TEST(HostMachine, ReloadingWhileItIsDrawnAndPlayedIsSafe)
{
    Scene scene(Placement::Offscreen, 200, 150);
    scene.Set({FlatMill(5, 30)});
    scene.Set(Diagonal());
    for (const Command command : {Command::ToggleMachine, Command::ToggleSlotAxes, Command::ToggleLoop, Command::Play})
        OSV_Command(scene.view, command);

    // Meshes that were drawn own GL objects; one destroyed on this thread would put an entry in the error list.
    const std::jthread reader(
        [&scene](std::stop_token stop)
        {
            // Keeps a second thread reading while the machine is replaced. The jthread is declared
            // after the scene and so is destroyed first: it is asked to stop and joined while the
            // view still exists, even when a check fails.
            while (!stop.stop_requested())
                OSV_GetGeometry(scene.view, u"anything");
        });
    const uint32_t holder = 1, slot = 3;
    for (const MachineKit& kit : {MakeTurretLathe(), MakeMill(), MakeTrunnion(), MakeTurretLathe()})
    {
        kit.LoadInto(scene.view);
        // A frame follows each change, so the meshes being replaced have had a chance to be drawn
        // and to own GL objects.
        scene.RunFrame();
        OSV_MountMachineSlots(scene.view, 1, &holder, &slot);
        scene.RunFrame();
        // Replaces the meshes under an unchanged definition, a second way for drawn meshes to be
        // let go.
        OSV_LoadMachineModels(scene.view, ToHostArray(kit.Models()));
        scene.RunFrame();
    }
    // The turret lathe is loaded last, so its turret group must be there whatever came before it.
    EXPECT_THAT(Names(scene.view), testing::Contains(u"RevolverTools"));
}

} // namespace
} // namespace Testing
