/*
 * Feeds small JSON texts to the machine reader and checks the description that it builds. The
 * texts mix valid entries with malformed ones, so most tests pin down both what is read and what
 * is dropped or replaced by a default. Two layouts lead to the same MachineDescription, and a user
 * configuration is applied to one that has already been read. Results are often looked up by
 * index, so the order in which models, mounts and collision pairs are stored is part of what is
 * checked.
 */
#include "Ostrel/host/ColorTheme.h"
#include "Ostrel/machine/definition/ReadDefinition.h"

#include <gmock/gmock.h>

namespace Ostrel
{
namespace
{

using testing::ElementsAre;
using testing::Pair;

MachineDescription Read(const std::string& text, DefinitionLayout layout = DefinitionLayout::Definition)
{
    MachineDescription source;
    source.definitionText = text;
    source.layout = layout;
    return ReadDefinition(source);
}

TEST(Definition, InchesScaleCentresAndLinearLimitsAlone)
{
    // The table's axes are nested, each inside the one that carries it, and come out as a flat
    // list from the outermost inwards: X, Y, A.
    const MachineDescription machine = Read(R"({ // Comments are allowed.
        "Unit": "Imperial", "CenterTable": [1, 0, 2], "ModelOffset": [1, 2],
        "Models": [{"Path": "a", "Origin": {"X": 10}, "Unit": "MM", "Color": {"R": 1, "B": 0.5}}, 7],
        "Table": {"AxisLetter": "X", "AxisType": "Translation", "Direction": [5, 0, 0], "Limits": {"Min": -10, "Max": 10},
            "Axis": {"AxisLetter": "Y", "AxisType": "Linear", "Direction": [3, 4, 0], "Limits": {"Min": 0, "Max": 0},
            "Axis": {"AxisLetter": "A", "AxisType": "Rotation", "Center": [0, 0, 1], "Offset": 30,
                     "Limits": {"Min": -10, "Max": 10}}}},
        "Revolver": {"Center": [1, 0, 0], "Slots": [{"Number": 1, "Position": [1, 0, 0]}], "Mounts": [{"MountPos": [0, 0, 1]}]}
    })");

    EXPECT_EQ(machine.tableCentre, glm::vec3(25.4f, 0, 50.8f));
    // An offset needs three numbers; one with two is ignored as a whole.
    EXPECT_EQ(machine.modelOffset, glm::vec3(0.0f));

    ASSERT_EQ(machine.table.size(), 3u);
    EXPECT_EQ(machine.table[0].direction, glm::dvec3(-1, 0, 0)) << "a table's X always moves along -x";
    // Ten inches, since X is linear.
    EXPECT_EQ(machine.table[0].limits->upper, 254.0);
    EXPECT_LT(glm::distance(machine.table[1].direction, glm::dvec3(0.6, 0.8, 0)), 1e-12);
    // Equal ends mean that the axis has no limits, not that it is fixed at 0.
    EXPECT_FALSE(machine.table[1].limits);
    EXPECT_EQ(machine.table[2].direction, glm::dvec3(0.0));
    // The exact comparison needs 25.4f: the value passes through float, and the double 25.4 is a
    // different number.
    EXPECT_EQ(machine.table[2].centre.z, 25.4f);
    // Degrees are not lengths, so a rotation's limits and offset keep their numbers.
    EXPECT_EQ(machine.table[2].limits->upper, 10.0);
    EXPECT_EQ(machine.table[2].offset, 30.0);

    // The 7 is no object but still takes a place in the list, and the revolver's tools add the
    // third entry.
    ASSERT_EQ(machine.models.size(), 3u);
    // A model's origin stays as written; its unit is stored beside it.
    EXPECT_EQ(machine.models[0].origin, glm::vec3(10, 0, 0));
    EXPECT_EQ(machine.models[0].unit, MachineUnit::Imperial) << "an unknown unit means inches";
    // The missing G is filled from the theme's machine colour.
    EXPECT_EQ(machine.models[0].colour, glm::vec3(1, CurrentTheme().machine.g, 0.5));
    EXPECT_EQ(machine.models[2].path, kRevolverToolsName);

    // The revolver becomes the last axis of the head. Its centre and its mounts are scaled, but
    // the positions of its slots are not.
    EXPECT_EQ(machine.head.back().centre.x, 25.4f);
    EXPECT_EQ(machine.head.back().slots.at(1), glm::dvec3(1, 0, 0));
    EXPECT_EQ(machine.revolver.mounts.mounts[0].offset.z, 25.4f);
}

TEST(Definition, HoldersServeTheSlotsThatTheirRulesName)
{
    // Slots 0, 2 and 5 are kept. The numbers 3.5 and -1 are dropped, and so is slot 7, whose
    // position has only two coordinates.
    const MachineDescription machine = Read(R"({"Revolver": {
        "Slots": [{"Number": 0, "Position": [0, 0, 0]}, {"Number": 2.0, "Position": [0, 0, 0]},
                  {"Number": 5, "Position": [0, 0, 0]}, {"Number": 3.5, "Position": [0, 0, 0]},
                  {"Number": -1, "Position": [0, 0, 0]}, {"Number": 7, "Position": [0, 0]}],
        "Mounts": [{"Type": "MILL"},
                   {"Type": "MILL", "CompatibleSlots": {"Type": "ODD"}},
                   {"Type": "MILL", "Orientation": "FACE", "CompatibleSlots": {"Type": "EVEN"}},
                   {"Type": "TURN_SHANK", "CompatibleSlots": {"Type": "CUSTOM", "CUSTOM": "5, 9, 0, 2 5"}},
                   {"CompatibleSlots": {"Type": "SOME"}}]}})");

    EXPECT_EQ(machine.head.back().slots.size(), 3u);
    // The turret's upper limit is its highest slot number.
    EXPECT_EQ(machine.head.back().limits->upper, 5.0);
    using enum MountType;
    // The keys are mount type and slot, the values indices into the mounts. Slot 5 goes to the ODD
    // mount rather than to the one without a rule. The custom list accepts commas and spaces,
    // drops 9, which names no slot, and counts 5 once. Slot 0 exists but is served by no mount,
    // and the unknown rule SOME serves none.
    EXPECT_THAT(machine.revolver.mounts.indexBySlot,
                ElementsAre(Pair(Pair(TurnShank, 2), 3), Pair(Pair(TurnShank, 5), 3), Pair(Pair(MillFacing, 2), 2),
                            Pair(Pair(Mill, 2), 0), Pair(Pair(Mill, 5), 1)));
}

TEST(Definition, CollisionPairsAreResolvedSortedAndKeptOnce)
{
    const MachineDescription machine = Read(R"({"MachineDefinition": {
        "Head": {"Axis": {"Name": "Z", "Geometry": [{"Path": "ram"}, {"Path": "motor"}]}},
        "Table": {"Axis": {"Name": "X", "Geometry": [{"Path": "table"}], "Center": {"X": 10, "Y": 0, "Z": -5}}},
        "Collision": [{"GroupOne": ["X", "workpiece"], "GroupTwo": ["Z", "tool", "RevolverTools", "nothing", "Y", 3]},
                      {"GroupOne": ["ram"], "GroupTwo": ["table"]}]}})",
                                            DefinitionLayout::MachineDefinition);

    const auto name = [&machine](const CollisionSide& side) -> std::string
    {
        // Indexed by the value of side.kind, so the order has to follow that enumeration. Sides
        // that point at a model show its path instead.
        constexpr const char* kKinds[] = {"workpiece", "fixture", "", "tool", "revolver"};
        return side.modelIndex < 0 ? kKinds[static_cast<int>(side.kind)] : machine.models[side.modelIndex].path;
    };
    std::vector<std::string> pairs;
    for (const CollisionPair& pair : machine.collisionPairs)
        pairs.push_back(name(pair.first) + "/" + name(pair.second));
    // X stands for its model table, and Z for ram and motor. Pairing the tool with the workpiece
    // brings in the fixture as well, while no pair of workpiece and revolver appears. The names
    // that match nothing and the 3 are skipped. The second rule, ram against table, repeats a pair
    // in the other order and adds nothing.
    EXPECT_THAT(pairs, ElementsAre("workpiece/ram", "workpiece/motor", "tool/workpiece", "tool/fixture", "table/ram",
                                   "table/motor", "table/tool", "table/revolver"));
    // The centre (10, 0, -5) comes out with its signs reversed.
    EXPECT_EQ(machine.tableCentre, glm::vec3(-10, 0, 5)) << "without a workpiece transformation, from the last axis";
}

TEST(Definition, TheSecondLayoutCarriesTheRevolver)
{
    // The contents stand under the locked key, and the plain key's 1 must not keep them from being
    // read.
    const MachineDescription machine = Read(R"({"MachineDefinition": 1, "MachineDefinitionLocked": {
        "Header": {"Unit": "Imperial", "Orientation": "Lathe"}, "ModelOffset": {"Z": 1},
        "Revolver": {"Center": {"X": 2}, "Direction": {"Z": 1}, "MountAxis": "Z", "Geometry": [{"Path": "turret"}],
            "Slots": [{"Number": 3, "Position": {"Y": 4}}, {"Number": 4}],
            "Holders": [{"GUID": "h", "ToolType": "TURN_SHANK", "ToolOrientation": "FACE", "ToolMountPos": {"Z": 1},
                         "Geometry": [{"Path": "block"}]}]}}})",
                                            DefinitionLayout::MachineDefinition);

    EXPECT_EQ(machine.orientation, MachineOrientation::Lathe);
    // Vectors may be objects here, with missing components taken as 0.
    EXPECT_EQ(machine.modelOffset, glm::vec3(0, 0, 25.4f));
    EXPECT_EQ(machine.head.back().centre, glm::dvec3(50.8f, 0, 0));
    // Slot 4 has no position and is dropped. The 4 of slot 3 stays unscaled in spite of the
    // inches.
    EXPECT_THAT(machine.head.back().slots, ElementsAre(Pair(3, glm::dvec3(0, 4, 0))));
    EXPECT_EQ(machine.models.at(0).path, "turret");
    EXPECT_EQ(machine.revolver.holders.at(0).models.at(0).path, "block");
    // The tool type and the orientation FACE together select the facing type. The holder names no
    // slots and so serves slot 3.
    EXPECT_EQ(machine.revolver.mounts.Find(MountType::TurnShankFacing, 3)->offset.z, 25.4f);
    EXPECT_EQ(ByRows(machine.revolver.mounts.defaultOrientation), glm::dmat3(1.0));
}

TEST(Definition, AUserConfigurationAddsAllOfItsModelsOrNone)
{
    // The GUIDs are what a user configuration refers to: the base, one axis and one holder.
    const MachineDescription plain = Read(R"({"BaseGUID": "base", "Head": {"GUID": "z", "AxisLetter": "Z"},
                                              "Revolver": {"GUID": "t", "Mounts": [{"GUID": "h"}]}})");
    const auto configured = [&plain](const std::string& holderModel)
    {
        // Each call starts from a fresh copy, so the failing configuration below meets none of the
        // models added by the first.
        MachineDescription machine = plain;
        ApplyUserConfiguration(R"({"UserConfiguration": {"Models": [
            {"GUID": "z", "Geometry": ["overridden"]}, {"GUID": "z", "Geometry": ["probe"]}, 5,
            {"GUID": "base", "Geometry": ["door"]}, {"GUID": "h", "Geometry": [)" +
                                   holderModel + "]}]}}",
                               machine);
        return machine;
    };

    // The text is spliced in as JSON, so a path brings its own quotes.
    const MachineDescription machine = configured(R"("sleeve")");
    // One model was there before. The second entry for z replaces the first, and the 5 is skipped
    // without spoiling the rest.
    ASSERT_EQ(machine.models.size(), 3u);
    // The door of the base comes before the axis's probe, although the text lists it later.
    EXPECT_EQ(machine.models[1].path, "door");
    EXPECT_EQ(machine.models[2].path, "probe");
    // The probe takes axis and group from the axis whose GUID it names.
    EXPECT_EQ(machine.models[2].axis, AxisLetterCode::Z);
    EXPECT_EQ(machine.models[2].group, MachineGroup::Head);
    // Models of a holder are kept with that holder and do not count among the machine's three.
    EXPECT_EQ(machine.revolver.holders[0].models.at(0).path, "sleeve");

    // A colour with a word in it rejects the configuration as a whole, so the door and the probe,
    // which are valid by themselves, are not added either.
    EXPECT_EQ(configured(R"({"Color": ["red", 0, 0]})").models.size(), plain.models.size());
}

} // namespace
} // namespace Ostrel
