/*
 * Loads small mills and lathes and checks where parts, tools and bounds end up for given axis
 * positions. The usual path is Load, then SetTools, then SetAxisPositions, after which BoxOf
 * brings the pose up to date and measures a part in the scene. Host edits go the same way round
 * each time: take a copy with Record, change it and hand it back through UpdateGeometry. The
 * machine and the tool table depend on each other, so the order in which the fixture fills them
 * matters.
 */
#include "Ostrel/machine/Machine.h"

#include "Ostrel/Geometry.h"
#include "Ostrel/host/Text.h"
#include "Ostrel/tools/ToolAssembly.h"
#include "tests/support/FixtureMachines.h"
#include "tests/support/HostTools.h"

#include <gtest/gtest.h>

namespace Ostrel
{
namespace
{

using namespace Testing;

class MachineTest : public testing::Test
{
protected:
    void Load(const MachineKit& kit)
    {
        // The kit holds its definition as UTF-16 text, which several tests edit before loading it.
        m_machine.LoadDefinition(WideToMultiByte(kit.definition), DefinitionLayout::Definition, false,
                                 MachineUnit::Metric);
        m_machine.LoadModels(kit.Models());
        m_machine.ConfigureRotaryTransform(false);
        m_machine.SetAxisTransformation(glm::mat4(1.0f));
    }

    void SetTools(HostTools tools)
    {
        // Data goes both ways here: the table needs the machine's revolver mounts, and the machine
        // then needs the mount transforms worked out by the table. Load therefore has to come
        // first, and the tools are mounted last.
        m_tools.SetToolTable(tools.Table(), 0.02, m_machine.GetRevolverMounts());
        m_machine.SetToolMountTransforms(m_tools.GetToolMountTransforms());
        m_machine.MountSlotTools(m_tools);
    }

    const MachinePart& Part(const std::string& name) const
    {
        // For an unknown name the index equals the number of parts, so at() throws instead of the
        // end iterator being dereferenced.
        return m_machine.Parts().at(std::ranges::find(m_machine.Parts(), name, &MachinePart::name) -
                                    m_machine.Parts().begin());
    }

    Qrx::AABB BoxOf(const std::string& name)
    {
        // The mesh's model matrix is only current after UpdatePose. The box is that of the mesh on
        // display, which for a spinning part can be the revolved one.
        m_machine.UpdatePose();
        const Mesh& mesh = *Part(name).DisplayMesh(m_machine.ShowsRevolvedMeshes());
        return mesh.indexedMesh.Bounds().Transformed(mesh.model);
    }

    GeometryRecord Record(std::u16string_view path) const
    {
        std::vector<GeometryRecord> records;
        m_machine.GetGeometries(records);
        std::erase_if(records, [path](const GeometryRecord& record) { return FixedText(record.meshPath) != path; });
        // The record is a copy, so changing it has no effect until UpdateGeometry gets it. An
        // unknown path makes at() throw.
        return records.at(0);
    }

    Machine m_machine;
    ToolTable m_tools;
};

TEST_F(MachineTest, PartsFollowTheirAxesAndTheBoundsFollowTheParts)
{
    Load(MakeMill());
    SetTools({FlatMill(5, 30).WithHolder(20, 90)});
    const ToolPosition high{.position = {30, 20, 400}, .toolNumber = 1};
    EXPECT_TRUE(m_machine.SetAxisPositions(high, false, false));
    EXPECT_FALSE(m_machine.SetAxisPositions(high, false, false));
    // The table carries X and Y and moves against them: for the tool to stand at (30, 20) over the
    // work, its centre goes to (-30, -20). The saddle below it has no share in X.
    EXPECT_EQ(BoxOf("table.stl").Center(), glm::vec3(-30, -20, -100));
    EXPECT_EQ(BoxOf("saddle.stl").Center().x, 0.0f);
    EXPECT_EQ(BoxOf("spindle.stl").min.z, 490.0f);
    EXPECT_EQ(m_machine.GetBounds().max.z, 490.0f + 355.0f);

    m_machine.SetAxisValues({{AxisLetterCode::Z, 0.0}}, false);
    // The position equals the last one played, so nothing is posed again and the slider's Z = 0
    // stays in force.
    EXPECT_FALSE(m_machine.SetAxisPositions(high, false, false)) << "the sliders hold while playback stands still";
    EXPECT_EQ(m_machine.GetBounds().max.z, 590.0f) << "the column";

    // With the second argument true the table stays put and the tool carries the whole travel, so
    // the same position counts as a change.
    EXPECT_TRUE(m_machine.SetAxisPositions(high, true, false));
    EXPECT_EQ(m_machine.GetKinematics().TableTransform(), glm::dmat4(1.0));
    EXPECT_EQ(m_machine.GetKinematics().ToolTransform()[3], glm::dvec4(30, 20, 400, 1));
}

TEST_F(MachineTest, TheModelOffsetShiftsEachPartAcrossItsOwnTravel)
{
    MachineKit kit = MakeMill();
    // Index 1 is just behind the definition's opening brace.
    kit.definition.insert(1, uR"("ModelOffset": [10, 20, 30],)");
    Load(kit);
    // Each part loses the components along the axes that move it. The fixed frame keeps all of
    // (10, 20, 30), the spindle drops z, the saddle drops y, and the table, which also rides on
    // the saddle, drops x and y. Column 3 of a glm matrix is the translation.
    EXPECT_EQ(Part("frame.stl").localTransform[3], glm::vec4(10, 20, 30, 1));
    EXPECT_EQ(Part("spindle.stl").localTransform[3], glm::vec4(10, 20, 0, 1));
    EXPECT_EQ(Part("saddle.stl").localTransform[3], glm::vec4(10, 0, 30, 1));
    EXPECT_EQ(Part("table.stl").localTransform[3], glm::vec4(0, 0, 30, 1));
}

TEST_F(MachineTest, ATableOffsetIsUndoneOnceHoweverOftenItIsPosed)
{
    Load({uR"({"Table": {"AxisLetter": "C", "AxisType": "Rotation", "Direction": [0, 0, 1], "Offset": 30}})", {}});
    // A new x each time makes every call pose the machine again. If the 30 were taken off the
    // previous pose instead of a fresh one, the error would grow from round to round.
    for (const double x : {1.0, 2.0, 3.0})
    {
        m_machine.SetAxisPositions({.position = {x, 0, 0}}, false, false);
        EXPECT_LT(glm::distance(m_machine.GetKinematics().ToolTransform()[3], glm::dvec4(x, 0, 0, 1)), 1e-12);
    }
}

TEST_F(MachineTest, TheTailstockFollowsTheStockUntilTheHostPlacesIt)
{
    Load(MakeTurretLathe());
    m_machine.SetUserOrigin({0, 0, 5});
    // Sets a stock that ends at the given z and returns where the tailstock begins. The user
    // origin adds 5, so a stock end of 40 gives 45.
    const auto pointAfterStock = [this](float stockEnd)
    {
        m_machine.UpdateTailstock({{-20, -20, -80}, {20, 20, stockEnd}});
        return BoxOf("tailstock.stl").min.z;
    };

    m_machine.UpdateTailstock({});
    EXPECT_EQ(BoxOf("tailstock.stl").min.z, 0.0f) << "no stock yet";
    EXPECT_EQ(pointAfterStock(0), 5.0f);
    EXPECT_EQ(pointAfterStock(40), 45.0f);

    GeometryRecord record = Record(u"tailstock.stl");
    EXPECT_EQ(record.hidden, GeometryVisibility::Excluded);
    // The record's position does not include the user origin: 40 here for a part that stands at
    // 45.
    EXPECT_EQ(record.position[2], 40.0f);
    record.position[2] = 200.0f;
    EXPECT_TRUE(m_machine.UpdateGeometry(record));
    // The host's 200 outlasts the change of the stock from 40 to 50, and the repeated 50 is no
    // change at all.
    EXPECT_EQ(pointAfterStock(50), 205.0f);
    EXPECT_EQ(pointAfterStock(50), 205.0f);

    // UnitsOnly gives up the host's position, and the tailstock follows the stock again.
    record.placement = GeometryPlacement::UnitsOnly;
    m_machine.UpdateGeometry(record);
    EXPECT_EQ(pointAfterStock(50), 55.0f);

    // Taking the stock away is a change of the stock too, but leaves no end to follow.
    record = Record(u"tailstock.stl");
    record.position[2] = 100.0f;
    record.placement = GeometryPlacement::AnglesAndPosition;
    m_machine.UpdateGeometry(record);
    m_machine.UpdateTailstock({});
    EXPECT_EQ(BoxOf("tailstock.stl").min.z, 105.0f);
    // This is the second change since the host's placement, after the removal above, so the
    // stock's end takes over: 60 + 5.
    EXPECT_EQ(pointAfterStock(60), 65.0f);
}

TEST_F(MachineTest, AnUnknownOrientationKeepsTheLastOne)
{
    // glm takes the nine values column by column. Upright turns the machine's z into the scene's y
    // and its y into -z; the lathe matrix turns x into y, y into z and z into x.
    const glm::mat4 vertical(glm::mat3(1, 0, 0, 0, 0, -1, 0, 1, 0));
    const glm::mat4 lathe(glm::mat3(0, 1, 0, 0, 0, 1, 1, 0, 0));
    EXPECT_EQ(m_machine.ModelMatrix(), vertical) << "an empty machine stands upright";

    const auto orientationAfter = [this](const std::string& definition)
    {
        m_machine.LoadDefinition(definition, DefinitionLayout::Definition, false, MachineUnit::Metric);
        return m_machine.ModelMatrix();
    };
    // The order of these loads matters, since an unknown name falls back on whatever the previous
    // load left. A value that is not text gives the upright matrix instead.
    EXPECT_EQ(orientationAfter(R"({"Orientation": "Sideways"})"), glm::mat4(1.0f)) << "a new machine's is the identity";
    EXPECT_EQ(orientationAfter(R"({"Orientation": "Lathe"})"), lathe);
    EXPECT_EQ(orientationAfter(R"({"Orientation": "Sideways"})"), lathe);
    EXPECT_EQ(orientationAfter(R"({"Orientation": 3})"), vertical);
}

TEST_F(MachineTest, EveryHolderHasItsModelsAndReloadedPartsGetTheirSlotToolsBack)
{
    MachineKit kit = MakeTurretLathe();
    // The 11 characters of the search text are skipped, so each holder goes in at the front of the
    // list. Six of them join the kit's own two.
    const size_t mounts = kit.definition.find(u"\"Mounts\": [") + 11;
    for (int holder = 0; holder < 6; ++holder)
        kit.definition.insert(mounts, u"{\"Models\": [\"holder.stl\"]}, ");
    Load(kit);
    ASSERT_EQ(m_machine.GetRevolverMounts().mounts.size(), 8u);
    for (const ToolMeshSource& mount : m_machine.GetRevolverMounts().mounts)
        EXPECT_EQ(mount.vertices.size(), 36u);

    SetTools({ConeMill(5, 10, 60).Number(2)});
    const auto tools = [this]
    { return Part("Tools").sourceMesh ? Part("Tools").sourceMesh->displayVertices.size() : 0; };
    const size_t mounted = tools();
    EXPECT_GT(mounted, 0u);

    // New meshes from the host replace every part, the tools' too.
    m_machine.LoadModels(kit.Models());
    EXPECT_TRUE(m_machine.SlotToolsPending());
    m_machine.MountSlotTools(m_tools);
    // An equal count shows that the tools came back once, not twice.
    EXPECT_EQ(tools(), mounted);
}

TEST_F(MachineTest, TheSpindlesOutlineIsTakenInMillimetres)
{
    std::vector<float> radii;
    for (const char16_t* unit : {u"mm", u"inch"})
    {
        MachineKit kit = MakeMill();
        const size_t spindle = kit.definition.find(u"{\"Path\": \"spindle.stl\"") + 1;
        kit.definition.insert(spindle, u"\"Unit\": \"" + std::u16string(unit) + u"\", ");
        Load(kit);
        SetTools({FlatMill(5, 30).Number(3)});
        radii.push_back(m_tools.GetToolRecords().tools.at(0).extraSection.GetRadialExtent());
    }
    EXPECT_NEAR(radii[0], 52.0f, 0.2f);
    // The ratio cancels the error that both outlines share, so it can be held to a much tighter
    // tolerance than the radius itself.
    EXPECT_NEAR(radii[1] / radii[0], 25.4f, 1e-3f);
}

TEST_F(MachineTest, TheHostMovesAPartToAnotherAxisAndTakesItOutOfItsPairs)
{
    MachineKit kit = MakeMill();
    kit.definition.insert(1, uR"("CollisionPairs": [{"First": "ways.stl", "Second": "Workpiece"}],)");
    Load(kit);
    // A reference, not a copy, so it shows each later update of the machine. A side without a
    // source mesh has dropped out of its pair.
    const CollisionSide& side = m_machine.Description().collisionPairs.front().first;

    GeometryRecord record = Record(u"ways.stl");
    record.axis = GeometryAxis::X;
    m_machine.UpdateGeometry(record);
    m_machine.SetAxisPositions({.position = {30, 0, 0}}, false, false);
    // The part now moves against X, as the table does.
    EXPECT_EQ(BoxOf("ways.stl").Center().x, -30.0f);
    EXPECT_EQ(Record(u"ways.stl").axis, GeometryAxis::X);
    EXPECT_TRUE(side.sourceMesh);

    record.hidden = GeometryVisibility::Hidden;
    m_machine.UpdateGeometry(record);
    EXPECT_FALSE(side.sourceMesh);
    m_machine.SetCollideHiddenParts(true);
    EXPECT_TRUE(side.sourceMesh);
}

TEST_F(MachineTest, ASpinningChuckIsTheDiscThatItsJawSweeps)
{
    Load(MakeTurretLathe());
    m_machine.SetSpinning(true);
    m_machine.BakeTablePartMeshes();

    m_machine.SetAxisPositions({}, false, false);
    EXPECT_EQ(BoxOf("chuck.stl").max.x, 70.0f);
    m_machine.SetAxisPositions({}, false, true);
    // The jaw's corner at (70, 10) sweeps a radius of hypot(70, 10) = 70.71, more than the 70 the
    // chuck reaches at rest. The tolerance leaves room for a disc made of facets.
    EXPECT_NEAR(BoxOf("chuck.stl").min.x, -std::hypot(70.0, 10.0), 0.05);
    EXPECT_FALSE(Part("bed.stl").revolvedMesh);
}

TEST_F(MachineTest, TheToolInTheActiveSlotIsDrawnWithItsTipOnThePoint)
{
    Load(MakeTurretLathe());
    for (const uint32_t slot : {1u, 2u, 4u})
    {
        SetTools({ConeMill(5, 10, 60).Number(slot)});
        EXPECT_TRUE(m_machine.ShowsToolInSlot(static_cast<int32_t>(slot)));
        m_machine.SetAxisPositions({.position = {25, 0, -10}, .toolNumber = static_cast<int32_t>(slot)}, false, false);

        const Mesh& tools = *Part("Tools").sourceMesh;
        // The tip has to be a vertex of the mesh, so the nearest vertex tells whether it meets the
        // point. An empty mesh leaves FLT_MAX and fails.
        float nearest = FLT_MAX;
        for (const glm::vec3& position : tools.indexedMesh.positions)
            nearest = std::min(nearest, glm::distance(tools.model * glm::vec4(position, 1), glm::vec4(25, 0, -10, 1)));
        EXPECT_LT(nearest, 1e-3f) << slot;
    }
}

} // namespace
} // namespace Ostrel
