/*
 * Hands whole tables of host tools to the tool table and checks what can be asked of it
 * afterwards: numbers, lookup by hashed id, placements, compensation, spindle profiles and the
 * meshes of tools in their slots. A table is set first, and the other calls work on what it holds.
 * Setting another one retires the earlier tools without freeing them, so pointers from a lookup
 * last until the retired tools are deleted.
 */
#include "Ostrel/tools/ToolTable.h"

#include "Ostrel/tools/ToolAssembly.h"
#include "Quarrix/Source/math/Fnv1a.h"
#include "Quarrix/Source/math/PackedNormal.h"
#include "tests/tools/ProfileChecks.h"

#include <glm/gtc/type_ptr.hpp>

using namespace Testing;

namespace
{

constexpr double kPrecision = 0.02;

std::vector<uint32_t> ReturnedNumbers(ToolTable& table)
{
    const HostToolTable returned = table.GetToolTable();
    std::vector<uint32_t> numbers;
    for (const ToolTableEntry& row : std::span(returned.tools, returned.toolCount))
        numbers.push_back(row.toolNumber);
    return numbers;
}

// Uses the mesh class only for its bounds, so no indices are given.
Qrx::AABB BoundsOf(std::span<const DisplayVertex> vertices)
{
    TriangleSoup points;
    for (const DisplayVertex& vertex : vertices)
        points.push_back(vertex.position);
    return IndexedMesh(points, {}).Bounds();
}

} // namespace

TEST(ToolTable, MakesNumbersUniqueAndPositive)
{
    using Numbers = std::vector<uint32_t>;
    // A usable number stays with the first row that has it, and other rows get the lowest free
    // one: the second 3 becomes 1 and the 0 becomes 2. Numbers further down are reserved too,
    // which is why ~0u, negative when read as signed, becomes 2 and not the 1 of the next row.
    for (const auto& [given, expected] :
         {std::pair<Numbers, Numbers>{{3, 3, 0, 5}, {3, 1, 2, 5}}, {{~0u, 1}, {2, 1}}, {}})
    {
        HostTools tools;
        for (const uint32_t number : given)
            tools.tools.push_back(FlatMill(5, 20).Number(number));
        ToolTable table;
        table.SetToolTable(tools.Table(), kPrecision);
        EXPECT_EQ(ReturnedNumbers(table), expected);
    }
}

TEST(ToolTable, FindsToolsByIdAndKeepsReplacedOnesUntilTold)
{
    HostTools tools{FlatMill(5, 20).Id("rough").Name("Rougher"), BallMill(3, 30).Id("f").Number(2)};
    // The id holds UTF-16, but the hash is taken over its UTF-8 bytes, so this one letter counts
    // as C3 A4 in the lookup.
    tools.tools[1].Entry().id[1] = u'\u00E4';
    ToolTable table;
    table.SetToolTable(tools.Table(), kPrecision);

    const ToolAssembly* ball = table.FindTool(Qrx::Fnv1a("f\xC3\xA4"));
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(table.FindTool(Qrx::Fnv1a("Rougher")), nullptr);
    // Only the tool with a name is listed, under the hash of its id.
    EXPECT_EQ(table.GetToolNames(), (std::unordered_map<uint64_t, std::u16string>{{Qrx::Fnv1a("rough"), u"Rougher"}}));
    EXPECT_TRUE(Near(table.GetSnapshot().GetToolLimitRecords().tools.at(1).offset, {0, 0, 30}));

    // A null pointer counts as an empty table whatever the count says. The ball can't be found any
    // more, but the pointer to it is good until the retired tools are deleted.
    table.SetToolTable({nullptr, 7}, kPrecision);
    EXPECT_EQ(table.FindTool(Qrx::Fnv1a("rough")), nullptr);
    EXPECT_EQ(ball->Record().shape.code, ToolKind::Ball);
    table.DeleteRetiredTools();
}

TEST(ToolTable, OfToolsThatShareAnIdBothAreKeptAndTheLastIsFound)
{
    HostTools tools{FlatMill(5, 20).Id("same"), BallMill(3, 30).Id("same").Number(2), FlatMill(2, 9).Id("other")};
    ToolTable table;
    // Setting the same table again retires tools with the same ids as the new ones, and neither
    // the rows nor the lookup may suffer from that.
    for (int run = 0; run < 3; ++run)
    {
        table.SetToolTable(tools.Table(), kPrecision);
        EXPECT_EQ(ReturnedNumbers(table), (std::vector<uint32_t>{1, 2, 3}));
        const ToolAssembly* found = table.FindTool(Qrx::Fnv1a("same"));
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->Record().toolNumber, 2u);
    }
    table.DeleteRetiredTools();
}

TEST(ToolTable, ReturnsPlacementsAsTheHostGaveThem)
{
    HostTools tools{FlatMill(5, 20).Id("a"), FlatMill(5, 20).Id("b").Number(2), FlatMill(5, 20).Id("c").Number(3)};
    tools.meshes = {{{1, 2, 3}, {0, 0, 1, 1, 0, 0, 0, 1, 0}}};
    for (const size_t mounted : {0, 2})
    {
        ToolTableEntry& entry = tools.tools[mounted].Entry();
        entry.meshIndex = 0;
        entry.offsetFromProfile = 0;
        entry.offset[2] = 50;
    }
    // There is only one mesh, so index 1 points at nothing and comes back as -1. The first and
    // last tools share mesh 0, which is returned once.
    tools.tools[1].Entry().meshIndex = 1;
    ToolTable table;
    table.SetToolTable(tools.Table(), kPrecision);

    const HostToolTable returned = table.GetToolTable();
    ASSERT_EQ(returned.meshCount, 1u);
    EXPECT_TRUE(std::ranges::equal(returned.meshes[0].offset, tools.meshes[0].offset));
    EXPECT_TRUE(std::ranges::equal(returned.meshes[0].matrix, tools.meshes[0].matrix));
    EXPECT_EQ(returned.tools[1].meshIndex, -1);
    EXPECT_EQ(returned.tools[2].meshIndex, 0);
    EXPECT_TRUE(Near(glm::make_vec3(returned.tools[2].offset), {0, 0, 50}));

    // By rows the matrix takes the gauge point to (50, 0, 0) and the mount's offset to (3, 1, 2); the mount's own
    // orientation makes that (2, -1, 3).
    const CompensationTable compensation = table.GetCompensationTable();
    ASSERT_EQ(compensation.count, 3u);
    // The gauge point less the mount's offset: (50, 0, 0) - (2, -1, 3).
    EXPECT_TRUE(Near(glm::make_vec3(compensation.entries[0].offset), {48, 1, -3}));
    const ToolMountTransform mount = table.GetToolMountTransforms().at(1);
    EXPECT_TRUE(Near(mount.offset, {-50, 0, 0}));
    EXPECT_TRUE(Near(mount.orientation[3], {3, 2, -1}));
}

TEST(ToolTable, PutsTheSpindleBehindItsToolsWhereverItsOutlineStarts)
{
    // A nose of radius 20 under a body of radius 40, which has a groove that is too narrow to matter.
    std::vector<glm::vec2> outline = {{0, 0},   {20, 0},  {20, 10}, {40, 10}, {40, 30},
                                      {35, 30}, {35, 31}, {40, 31}, {40, 60}, {0, 60}};
    // The outline is moved up by 50, the length of the tool, and the groove between 30 and 31 is
    // gone.
    const Profile expected = Lines({{0, 50}, {20, 50}, {20, 60}, {40, 60}, {40, 110}, {0, 110}});
    HostTools tools{FlatMill(5, 50).Id("a").Number(7), FlatMill(5, 50).Id("b").Number(8)};
    ToolTable table;
    table.SetToolTable(tools.Table(), kPrecision);

    // Ten turns by one point try each start, and the reversal at the eleventh repeats them in the
    // other direction. Number 99 belongs to no tool and must be passed over.
    for (size_t variant = 0; variant < 2 * outline.size(); ++variant)
    {
        std::ranges::rotate(outline, outline.begin() + 1);
        if (variant == outline.size())
            std::ranges::reverse(outline);
        table.BuildMountedToolProfiles(std::vector{7u, 99u}, outline);

        std::vector<ToolRecord> records = table.GetToolRecords().tools;
        records[0].extraSection.RemoveCollinearPoints();
        EXPECT_TRUE(SameProfile(records[0].extraSection.segments, expected)) << variant;
        EXPECT_TRUE(records[1].extraSection.segments.empty());
    }
}

TEST(ToolTable, PutsTheSpindleBehindEveryToolOfAKeyThatItIsGiven)
{
    // Two tools that the host gave one key, both outside the revolver: neither may go unchecked for the spindle.
    HostTool twin = FlatMill(5, 50).Id("b").Number(8);
    // The twin keeps its number 8, so the two tools differ in number but match the same key.
    twin.Entry().key = 7;
    HostTools tools{FlatMill(5, 50).Id("a").Number(7), twin, FlatMill(5, 50).Id("c").Number(9)};
    ToolTable table;
    table.SetToolTable(tools.Table(), kPrecision);
    table.BuildMountedToolProfiles(std::vector{7u}, std::vector<glm::vec2>{{0, 0}, {20, 0}, {20, 60}, {0, 60}});

    const std::vector<ToolRecord> records = table.GetToolRecords().tools;
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].extraSection.GetRadialExtent(), 20.0f);
    EXPECT_EQ(records[1].extraSection.GetRadialExtent(), 20.0f);
    EXPECT_TRUE(records[2].extraSection.segments.empty());
}

TEST(ToolTable, PlacesToolsAndMountsInTheirSlots)
{
    RevolverMounts library;
    const uint32_t up = Qrx::PackNormal({0, 0, 1});
    library.mounts = {{{{{0, 0, 0}, up}, {{1, 0, 0}, up}, {{0, 2, 0}, up}}}};
    library.mounts[0].matrix = kDefaultMountOrientation;
    library.indexBySlot[{MountType::Mill, 1}] = 0;

    HostTools tools{FlatMill(5, 50).Id("a").Number(1), FlatMill(5, 50).Id("no slot").Number(9)};
    ToolTable table;
    table.SetToolTable(tools.Table(), kPrecision, library);
    // Only slots 1 and 2 get a mount. The library has no mount 5 for slot 3, and slot 4 has no
    // placement. Tool 9 has no slot, so the expected size is one tool and two mounts of three
    // vertices.
    table.SetSlotAssignments({{1, 0}, {2, 0}, {3, 5}, {4, 0}});

    const SlotPlacements slots = {{1, {{100, 0, 0}}}, {2, {{0, 200, 0}}}, {3, {}}};
    const std::vector<DisplayVertex> vertices = table.BuildMountedToolMeshes(slots, library);
    const size_t toolSize = table.FindTool(Qrx::Fnv1a("a"))->GetDisplayVertices().size();
    ASSERT_EQ(vertices.size(), toolSize + 3 + 3);

    // The mount turns the tool's axis to x, and its gauge point is in the slot.
    const Qrx::AABB tool = BoundsOf(std::span(vertices).first(toolSize));
    // The gauge point, 50 above the tip, sits at x = 100, which puts the tip at 50.
    EXPECT_FLOAT_EQ(tool.min.x, 50);
    EXPECT_FLOAT_EQ(tool.max.x, 100);
    // The default orientation takes x to z, y to -y and z to x. The mount's vertex (1, 0, 0) thus
    // lands 1 above the slot, and (0, 2, 0) in slot 2 lands at 200 - 2 = 198.
    EXPECT_TRUE(Near(vertices[toolSize + 1].position, {100, 0, 1}));
    EXPECT_TRUE(Near(vertices.back().position, {0, 198, 0}));
    EXPECT_TRUE(Near(Qrx::UnpackNormal(vertices.back().normal), {1, 0, 0}, 0.01));
}
