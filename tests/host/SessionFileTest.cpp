// A session file as another program reads it: taken apart field by field by the layout of the format alone.

#include "tests/support/SessionImage.h"
#include "tests/support/StockScene.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <set>
#include <string_view>

namespace Testing
{
namespace
{

using testing::ElementsAre;
using testing::ElementsAreArray;

// The 64-bit FNV-1a hash, by which the file identifies tools. Each byte is mixed in before the
// multiplication, and the product wraps at 64 bits. Text with no bytes gives the starting value.
std::uint64_t Fnv1a(std::string_view bytes)
{
    std::uint64_t hash = 0xcbf29ce484222325;
    // Unsigned, because a signed char above 0x7F would be sign-extended and change the upper bits
    // of the hash.
    for (const unsigned char byte : bytes)
        hash = (hash ^ byte) * 0x100000001b3;
    return hash;
}

/// The bytes of a record from `offset` on.
template <class Record>
std::string BytesOf(const Record& record, std::size_t offset, std::size_t size)
{
    // Reads the record's memory as it lies, so the offsets that the tests pass follow the record's
    // layout and must change with it.
    return std::string(reinterpret_cast<const char*>(&record) + offset, size);
}

/// Each record of a fixed size: its one-byte id and its value, in the order of the file.
std::vector<std::pair<std::uint32_t, std::string>> IdRecords(ImageParser body, std::size_t valueSize)
{
    std::vector<std::pair<std::uint32_t, std::string>> records;
    while (!body.AtEnd())
    {
        // The id is read in a statement of its own, because the order in which function arguments
        // are evaluated is not fixed.
        const auto id = body.Get<std::uint8_t>();
        records.emplace_back(id, body.Take(valueSize));
    }
    return records;
}

// Keeps the ids in file order, repeats included, so that a test can check order and completeness
// at once; a map would lose both.
std::vector<std::uint32_t> Ids(const std::vector<std::pair<std::uint32_t, std::string>>& records)
{
    std::vector<std::uint32_t> ids;
    for (const auto& [id, value] : records)
        ids.push_back(id);
    return ids;
}

/// The one entry of an entry list with that sub-tag, whose value must be its size.
ImageParser OnlyEntry(ImageParser payload, std::uint32_t subTag = 0)
{
    const auto entries = payload.List();
    // A wrong count is reported but does not stop the test; on an empty list the `at` below throws
    // instead of reading past the end.
    EXPECT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.at(0).first, subTag);
    return entries.at(0).second;
}

/// A machine of one model, which the host hands over as triangles.
constexpr std::string_view kMachineDefinition = R"({"Unit": "Metric", "Models": [{"Path": "frame.stl"}]})";

// Builds one scene that puts something into each part of the file, for a test that decodes the
// whole export. The host structs point into the mesh arrays held as members here; the scene is
// declared after those arrays and is therefore destroyed before them.
class SessionFile : public testing::Test
{
protected:
    // Fills the scene in the order that the steps need: the machine before its models, and tools,
    // toolpath and stock before the cut. The last calls set values that differ from zero, so that
    // they can be recognised in the file.
    SessionFile()
    {
        const std::u16string definition(kMachineDefinition.begin(), kMachineDefinition.end());
        // The unit passed here contradicts the "Metric" in the text on purpose of the check: the
        // file must hold the text unchanged and the host's unit beside it.
        OSV_CreateMachine(scene.view, definition.c_str(), DefinitionLayout::Definition, MachineUnit::Imperial);
        // The path is the one that the definition lists, which ties these triangles to that model.
        const HostMachineModel frame{.path = u"frame.stl",
                                     .triangles = frameTriangles.data(),
                                     .triangleCount = static_cast<std::uint32_t>(frameTriangles.size())};
        OSV_LoadMachineModels(scene.view, {&frame, 1});

        // The insert's one part has a mesh of its own, so all of its parts have one, and it is shown.
        HostTool insert = RectangularInsert(4, 3).Id("T2").Number(2);
        insert.Section(0).kind = SectionKind::Elliptic;
        insert.Section(0).ellipticFace = {-1.0, 6.0, 3.0, 1.0, 1};
        insert.Section(0).mesh = &insertMesh;
        tools = HostTools{FlatMill(3, 20).Name("Flat mill"), insert};
        scene.Set(tools);

        // The first tool feeds at z = -5 from x = -25 to 25, right through a stock that spans -20
        // to 20 with its top at 0.
        path.Tool("T1", {-25, 0, 5}).Feed({-25, 0, -5}).Feed({25, 0, -5}).EndOperation(7);
        // The arc has radius 5 about (5, 30, 5), so it stays above the stock and beyond its edge
        // at y = 10.
        path.Tool("T2", {0, 30, 5}).Arc({10, 30, 5}, {5, 30, 5}, false).EndOperation(8);
        scene.Set(path);
        scene.Set(BoxStock({-20, -10, -10}, {20, 10, 0}));
        scene.CutTo(1.0);

        fixtureTriangles = BoxTriangles({30, 30, -10}, {40, 40, 0});
        fixture.kind = GeometryKind::Fixture;
        std::u16string(u"jaw").copy(fixture.id, 3);
        fixture.triangles = fixtureTriangles.data();
        fixture.triangleCount = static_cast<std::int32_t>(fixtureTriangles.size());
        OSV_CreateGeometries(scene.view, {&fixture, 1}, false);

        // The comparison is off but has a tolerance and an offset, which shows that the file keeps
        // both regardless of the switch.
        const StockCompareSettings compare{.enabled = false, .tolerance = 0.25f, .offset = 0.5f};
        OSV_SetStockCompare(scene.view, &compare);
        OSV_SetCollisionDetectionSettings(scene.view, {.tolerance = 0.3f});
        OSV_SetCuttingPlane(scene.view, {.mode = CuttingPlaneMode::YMinus, .clipGeometries = 1});
        OSV_AddKeyBinding(scene.view,
                          {.source = InputSource{1}, .event = InputEvent{1}, .shift = 1, .action = InputAction{2}});
    }

    std::string Export()
    {
        const std::filesystem::path file = folder / u"job.KorvaSimData";
        EXPECT_EQ(OSV_ExportSimulation(scene.view, file.u16string().c_str()), 0);
        return ReadFile(file);
    }

    const std::vector<SimTriangle> frameTriangles = BoxTriangles({-90, -90, -300}, {90, 90, -200});
    const HostMeshVertex insertVertices[4] = {
        {{0, 0, 0}, {0, -1, 0}}, {{4, 0, 0}, {0, -1, 0}}, {{0, 0, 3}, {0, -1, 0}}, {{0, -3, 0}, {0, -1, 0}}};
    // Four triangles over four corners form a closed tetrahedron: each edge is used twice, once in
    // each direction.
    const std::uint32_t insertIndices[12] = {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3};
    const HostPartMesh insertMesh{
        .vertices = insertVertices, .vertexCount = 4, .indices = insertIndices, .indexCount = 12};
    HostTools tools;
    ToolpathBuilder path;
    std::vector<SimTriangle> fixtureTriangles;
    GeometryRecord fixture;
    StockScene scene{Placement::Offscreen};
    TempFolder folder;
};

// Reads the export from the outside in: first the compressed image, then the chunk list, then each
// chunk in a block of its own. Structure that later reads rely on is checked with ASSERT, which
// ends the test, and plain values with EXPECT, so that one run reports several differences.
TEST_F(SessionFile, DecodesFieldByFieldAsItsLayoutSays)
{
    const std::string file = Export();

    // The image: one compressed chunk list, then the hash of everything before it.
    ImageParser image(file);
    ASSERT_EQ(image.Get<std::uint32_t>(), 1u);
    ASSERT_EQ(image.Get<std::uint32_t>(), 11u);
    const auto payloadSize = image.Get<std::uint64_t>();
    const auto rawSize = image.Get<std::uint64_t>();
    const auto packedSize = image.Get<std::uint64_t>();
    // The payload is the two 8-byte sizes and the packed data. With a packed size of 1000 it is
    // 1016, and the file is 32 + 1000 + 8 = 1040 bytes long.
    EXPECT_EQ(payloadSize, 16 + packedSize);
    EXPECT_EQ(file.size(), 32 + packedSize + 8);
    const ImageParser inner = Unpack(file);
    EXPECT_EQ(inner.Rest().size(), rawSize);

    std::map<std::uint32_t, ImageParser> chunk;
    std::vector<std::uint32_t> tags;
    for (const auto& [tag, payload] : ImageParser(inner).List())
    {
        tags.push_back(tag);
        chunk[tag] = payload;
    }
    // Must hold before the blocks below, since `chunk[...]` would quietly create an empty parser
    // for a tag that is absent.
    ASSERT_THAT(tags, ElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14, 13));
    EXPECT_EQ(chunk[0].Rest(), Raw(std::uint64_t{5}));

    {
        SCOPED_TRACE("toolpath: the change lists replay to the moves, and the items are the ranges of the moves");
        // The value of the change lists counts them, so the entries are read as they come.
        ImageParser changes = chunk[1];
        ASSERT_EQ(changes.Get<std::uint32_t>(), 2u);
        ASSERT_EQ(changes.Get<std::uint32_t>(), 0u);
        ASSERT_EQ(changes.Get<std::uint64_t>(), path.MoveCount());
        // Lives across all moves, because a list holds only changes: a field that is not named
        // keeps the value of an earlier move.
        std::map<std::uint32_t, std::uint64_t> fields;
        for (const ToolpathMove& move : path.moves)
        {
            ImageParser list = changes.GetSized();
            // A record is one id byte and eight value bytes, so a list with any remainder is
            // malformed.
            EXPECT_EQ(list.Rest().size() % 9, 0u);
            for (const auto& [id, value] : IdRecords(list, 8))
            {
                EXPECT_LT(id, 38u);
                // All fields are eight bytes wide, so doubles and integers alike are kept as raw
                // bits and compared that way.
                std::memcpy(&fields[id], value.data(), 8);
            }
            for (int axis = 0; axis < 3; ++axis)
            {
                EXPECT_EQ(fields[axis], std::bit_cast<std::uint64_t>(move.end[axis]));
                EXPECT_EQ(fields[3 + axis], std::bit_cast<std::uint64_t>(move.toolAxis[axis]));
            }
            EXPECT_EQ(fields[24], static_cast<std::uint32_t>(move.type));
        }
        // Checked after the loop: the arc is the last move, so the replayed fields now hold its
        // centre, x = 5.
        EXPECT_EQ(fields[6], std::bit_cast<std::uint64_t>(5.0)) << "the arc's centre";
        EXPECT_EQ(fields[27], std::bit_cast<std::uint64_t>(3000.0)) << "the spindle speed";

        ASSERT_EQ(changes.Get<std::uint32_t>(), 1u);
        ImageParser items = changes.GetSized();
        ASSERT_TRUE(changes.AtEnd());
        ASSERT_EQ(items.Rest().size() % 532, 0u);
        const std::uint32_t moves = path.MoveCount();
        const std::uint32_t secondTool = path.toolChanges[1].firstMove;
        // The tools' items come first, then the operations'. Ranges exclude their end, so one ends
        // on the number where the next begins: operation 7 covers moves 0 to 3 and operation 8
        // moves 3 to 5. A tool is identified by a 64-bit hash, an operation by its 32-bit number.
        const std::string expected[] = {
            Raw(0u, 0u, secondTool, std::uint64_t{0}, Fnv1a("T1")),
            Raw(0u, secondTool, moves, std::uint64_t{0}, Fnv1a("T2")),
            Raw(1u, 0u, path.operations[0].endMove, std::uint64_t{0}, 7u),
            Raw(1u, path.operations[0].endMove, path.operations[1].endMove, std::uint64_t{0}, 8u),
        };
        for (const std::string& item : expected)
        {
            const std::string record = items.Take(532);
            // Compares kind, start and end, skips the eight bytes from 12 to 19, and then compares
            // the identifier: eight bytes for a tool, four for an operation.
            EXPECT_EQ(record.substr(0, 12), item.substr(0, 12));
            EXPECT_EQ(record.substr(20, item.size() - 20), item.substr(20));
        }
    }

    {
        SCOPED_TRACE("machine: the definition as the host gave it, and each part's mesh");
        const auto lists = chunk[2].List();
        ASSERT_EQ(lists.size(), 2u);
        ASSERT_EQ(lists[0].first, 0u);
        ImageParser attributeList = lists[0].second;
        std::vector<std::pair<std::uint32_t, std::string>> attributes;
        for (ImageParser& attribute : attributeList.CountedList())
        {
            // Attributes here differ in length and each carries its own size, so the value is
            // whatever follows the id; IdRecords fits only values of a fixed size.
            const auto id = attribute.Get<std::uint8_t>();
            attributes.emplace_back(id, attribute.Rest());
        }
        EXPECT_THAT(attributes, ElementsAre(std::pair(0u, Sized(std::string(kMachineDefinition))),
                                            std::pair(1u, Raw(std::uint8_t{1})), std::pair(2u, Raw(std::uint8_t{0})),
                                            std::pair(3u, Sized(""))))
            << "the text, the host's unit, the layout and the user configuration";

        ASSERT_EQ(lists[1].first, 1u);
        ImageParser modelList = lists[1].second;
        std::vector<ImageParser> models = modelList.CountedList();
        ASSERT_EQ(models.size(), 1u);
        const auto parts = models[0].List<std::uint8_t>();
        ASSERT_EQ(parts.size(), 2u);
        ASSERT_EQ(parts[0].first, 0u);
        ImageParser names = parts[0].second;
        std::vector<ImageParser> nameAttributes = names.CountedList();
        ASSERT_EQ(nameAttributes.size(), 1u);
        EXPECT_EQ(nameAttributes[0].Rest(), Raw(std::uint8_t{0}) + Sized("frame.stl"));

        // The mesh as an index list: every triangle that the host gave, corner by corner.
        ASSERT_EQ(parts[1].first, 1u);
        ImageParser blob = parts[1].second;
        EXPECT_EQ(blob.Get<std::uint64_t>(), 0x00A2AC990EF42C07u);
        ImageParser positions = blob.GetSized();
        ImageParser indices = blob.GetSized();
        EXPECT_TRUE(blob.AtEnd());
        const std::string points = positions.Rest();
        // Multisets, so the triangles may be stored in any order, but a lost or doubled one shows.
        // The order of the corners within a triangle still counts.
        std::multiset<std::array<float, 9>> stored, given;
        while (!indices.AtEnd())
        {
            std::array<float, 9> triangle;
            // A position is three floats, so index 5 points at byte 60. Corners may share a
            // position, which is why the indices are resolved before comparing.
            for (int corner = 0; corner < 3; ++corner)
                std::memcpy(&triangle[3 * corner], points.data() + 12 * indices.Get<std::uint32_t>(), 12);
            stored.insert(triangle);
        }
        for (const SimTriangle& triangle : frameTriangles)
        {
            std::array<float, 9> corners;
            std::memcpy(corners.data(), triangle.corners, sizeof corners);
            given.insert(corners);
        }
        EXPECT_EQ(stored, given);
    }

    {
        SCOPED_TRACE("tools");
        ImageParser body = OnlyEntry(chunk[3]);
        std::vector<ImageParser> records = body.CountedList();
        ASSERT_TRUE(body.AtEnd());
        ASSERT_EQ(records.size(), 2u);
        // Any number other than 1 is treated as T2 below, so only the two hashes gathered here
        // prove that both tools are in the file.
        std::set<std::uint64_t> ids;
        for (ImageParser& tool : records)
        {
            const auto parts = tool.List();
            ASSERT_EQ(parts.size(), 3u);
            ASSERT_EQ(parts[0].first, 0u);
            // Each value fills a slot of 512 bytes whatever its type, so a number is read from the
            // front of the slot and the rest is left alone.
            const auto attributes = IdRecords(parts[0].second, 512);
            std::vector<std::uint32_t> order = Ids(attributes);
            std::erase(order, 5u); // Only for a valid orientation.
            EXPECT_THAT(order, ElementsAre(0, 9, 1, 2, 3, 4, 6, 7, 8));
            std::map<std::uint32_t, std::string> value(attributes.begin(), attributes.end());
            const auto number = ImageParser(value[3]).Get<std::uint32_t>();
            EXPECT_EQ(ImageParser(value[2]).Get<std::uint32_t>(), number) << "the key, which the builder sets so";
            const std::string id = number == 1 ? "T1" : "T2";
            ids.insert(ImageParser(value[6]).Get<std::uint64_t>());
            EXPECT_EQ(ImageParser(value[6]).Get<std::uint64_t>(), Fnv1a(id));
            EXPECT_EQ(ImageParser(value[7]).Get<double>(), 0.02) << "the view's geometry precision";
            EXPECT_EQ(value[8][0], '\0') << "the tool's meshes are shown";
            if (number == 1)
            {
                // The name is stored as UTF-16: nine characters and the terminator make 20 bytes.
                EXPECT_EQ(value[4].substr(0, 20), Raw(u'F', u'l', u'a', u't', u' ', u'm', u'i', u'l', u'l', u'\0'));
            }

            ASSERT_EQ(parts[1].first, 1u);
            ImageParser sectionList = parts[1].second;
            std::vector<ImageParser> sections = sectionList.CountedList();
            ASSERT_EQ(sections.size(), 1u);
            const auto sectionParts = sections[0].List();
            ASSERT_EQ(sectionParts.size(), 2u);
            const auto values = IdRecords(sectionParts[0].second, 16);
            std::map<std::uint32_t, std::string> sectionValue(values.begin(), values.end());
            const auto kind = ImageParser(sectionValue[3]).Get<std::uint32_t>();
            if (number == 1)
            {
                // The kind decides which ids a section has: 5, 10 and 11 for a revolved one, 6, 7
                // and 8 for an elliptic one, between ids that both share.
                EXPECT_THAT(Ids(values), ElementsAre(0, 1, 9, 2, 3, 5, 10, 11, 4)) << "revolved";
            }
            else
            {
                EXPECT_EQ(kind, 2u);
                EXPECT_THAT(Ids(values), ElementsAre(0, 1, 9, 2, 3, 6, 7, 8, 4)) << "elliptic";
                EXPECT_EQ(sectionValue[7], Raw(3.0, 1.0)) << "the heights";
                EXPECT_EQ(sectionValue[8][0], '\1') << "along x";
            }

            // Each segment: whether it is an arc, its end, and for an arc its centre.
            const auto segments = IdRecords(sectionParts[1].second, 8);
            // Advances by whole segments, as their lengths differ: a line takes two records and an
            // arc three. An arc followed by a line thus starts at 0 and 3 and ends at 5.
            for (std::size_t i = 0; i < segments.size();)
            {
                ASSERT_EQ(segments[i].first, 0u);
                const auto isArc = ImageParser(segments[i].second).Get<std::uint32_t>();
                ASSERT_LE(isArc, 1u);
                // Guards the access to the end point, which every segment must have.
                ASSERT_LT(i + 1, segments.size());
                EXPECT_EQ(segments[i + 1].first, 1u);
                if (isArc)
                {
                    EXPECT_EQ(segments.at(i + 2).first, 2u);
                }
                i += isArc ? 3 : 2;
            }

            ASSERT_EQ(parts[2].first, 2u);
            ImageParser groupList = parts[2].second;
            for (ImageParser& group : groupList.CountedList())
            {
                const auto groupParts = group.List();
                ASSERT_EQ(groupParts.size(), 2u);
                EXPECT_LE(ImageParser(groupParts[0].second).Get<std::uint8_t>(), 2u);
                // Ids other than 0 and 4 fail; a group with no records passes, since Each holds
                // for an empty list.
                EXPECT_THAT(Ids(IdRecords(groupParts[1].second, 12)), testing::Each(testing::AnyOf(0u, 4u)));
            }
        }
        EXPECT_EQ(ids, (std::set{Fnv1a("T1"), Fnv1a("T2")}));
    }

    {
        SCOPED_TRACE("geometries: the fields of the record the host reads back, and the mesh");
        const auto geometries = OSV_GetGeometries(scene.view);
        ASSERT_EQ(geometries.count, 3u) << "the machine's base and its part come first";
        // The fixture is the only geometry that the test made itself; the two before it come from
        // the machine.
        const GeometryRecord& record = geometries.data[2];
        ImageParser body = OnlyEntry(chunk[4]);
        std::vector<ImageParser> records = body.CountedList();
        ASSERT_EQ(records.size(), geometries.count);
        const auto parts = records.back().List();
        ASSERT_EQ(parts.size(), 2u);
        const auto attributes = IdRecords(parts[0].second, 64);
        EXPECT_THAT(Ids(attributes), ElementsAre(0, 5, 9, 10, 3, 11, 1, 2, 4));
        // Offset and size of each field in the record, matched by position with `ids` below: the
        // fourth pair, 12 bytes from offset 100, belongs to id 10.
        const std::pair<std::uint32_t, std::size_t> fields[] = {{0, 4},   {4, 4},   {96, 4},  {100, 12},
                                                                {112, 4}, {704, 4}, {708, 4}, {712, 4}};
        std::map<std::uint32_t, std::string> value(attributes.begin(), attributes.end());
        // Leaves out id 11, the name, because the record holds it in 16-bit characters and the
        // file in single bytes.
        const std::uint32_t ids[] = {0, 5, 9, 10, 3, 1, 2, 4};
        for (std::size_t i = 0; i < std::size(ids); ++i)
            EXPECT_EQ(value[ids[i]].substr(0, fields[i].second), BytesOf(record, fields[i].first, fields[i].second))
                << "id " << ids[i];
        EXPECT_EQ(value[11], "jaw" + std::string(61, '\0'));
        EXPECT_FALSE(parts[1].second.AtEnd()) << "the mesh goes with the file";
    }

    {
        SCOPED_TRACE("stock: the fields of the record that the host reads back");
        const HostStockDefinition stock = OSV_GetStock(scene.view);
        ImageParser body = OnlyEntry(chunk[5]);
        std::vector<ImageParser> records = body.CountedList();
        ASSERT_EQ(records.size(), 1u);
        const auto parts = records[0].List();
        ASSERT_EQ(parts.size(), 2u);
        const auto attributes = IdRecords(parts[0].second, 64);
        EXPECT_THAT(Ids(attributes),
                    ElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 19, 23, 24, 25, 26, 27));
        // Offsets and sizes run in the order in which the file lists the ids, not in that of the
        // record. Id 23, for example, is at position 16 and so stands for the 12 bytes from offset
        // 952, while the last two fields lie before the two ahead of them.
        const std::size_t offsets[] = {0,  4,  8,  12, 24,  28,  32,  36,  40,  44, 48,
                                       60, 72, 76, 80, 172, 952, 972, 973, 968, 964};
        const std::size_t sizes[] = {1, 4, 4, 12, 4, 4, 4, 4, 4, 4, 12, 12, 4, 4, 4, 4, 12, 1, 1, 4, 4};
        // The check of the ids above does not stop the test, so the loop is bounded by both
        // lengths.
        for (std::size_t i = 0; i < attributes.size() && i < std::size(offsets); ++i)
            EXPECT_EQ(attributes[i].second.substr(0, sizes[i]), BytesOf(stock, offsets[i], sizes[i]))
                << "id " << attributes[i].first;
        EXPECT_TRUE(parts[1].second.AtEnd()) << "a box has no mesh";
    }

    {
        SCOPED_TRACE("questions");
        ImageParser flags = chunk[6];
        // The ids 0 to 37 and 40 make 39 flags; 38 and 39 are not among them.
        ASSERT_EQ(flags.Get<std::uint64_t>(), 39u);
        std::set<std::uint32_t> ids;
        while (!flags.AtEnd())
        {
            ids.insert(flags.Get<std::uint32_t>());
            EXPECT_LE(flags.Get<std::uint8_t>(), 1u);
        }
        std::set<std::uint32_t> expected{40};
        for (std::uint32_t id = 0; id <= 37; ++id)
            expected.insert(id);
        EXPECT_EQ(ids, expected);
    }

    {
        SCOPED_TRACE("settings");
        const auto maps = chunk[7].List();
        ASSERT_EQ(maps.size(), 5u);
        // Sizes include the four-byte key, so the values take 12, 4, 8, 4 and 1 bytes.
        const std::size_t entrySizes[] = {16, 8, 12, 8, 5};
        std::map<std::uint32_t, std::string> entries[5];
        for (std::uint32_t map = 0; map < 5; ++map)
        {
            ASSERT_EQ(maps[map].first, map);
            ImageParser body = maps[map].second;
            // Checked before the loop, so that each pass finds a whole entry.
            ASSERT_EQ(body.Rest().size() % entrySizes[map], 0u);
            while (!body.AtEnd())
            {
                const auto key = body.Get<std::uint32_t>();
                entries[map][key] = body.Take(entrySizes[map] - 4);
            }
        }
        // The keys come out sorted, so the checks below test which keys are present and not their
        // order in the file.
        const auto keys = [&](int map)
        {
            std::vector<std::uint32_t> list;
            for (const auto& [key, value] : entries[map])
                list.push_back(key);
            return list;
        };
        // The five maps divide the keys between them: 30 in all, from 0 to 30 without 11, and none
        // in two maps.
        EXPECT_THAT(keys(0), ElementsAre(0));
        EXPECT_THAT(keys(1), ElementsAre(1, 4, 29));
        EXPECT_THAT(keys(2), ElementsAre(27));
        EXPECT_THAT(keys(3), ElementsAre(2, 14, 15));
        EXPECT_THAT(keys(4), ElementsAreArray({3u,  5u,  6u,  7u,  8u,  9u,  10u, 12u, 13u, 16u, 17u,
                                               18u, 19u, 20u, 21u, 22u, 23u, 24u, 25u, 26u, 28u, 30u}));
        EXPECT_EQ(entries[1][1], Raw(0u)) << "millimetres";
        // With millimetres as the unit, the tolerance is stored as the host gave it.
        EXPECT_EQ(entries[3][2], Raw(0.3f));
        EXPECT_EQ(entries[3][14], Raw(0.25f));
        EXPECT_EQ(entries[3][15], Raw(0.5f));
        EXPECT_EQ(entries[4][13], std::string(1, '\0')) << "no comparison";
    }

    {
        SCOPED_TRACE("labels");
        ImageParser body = OnlyEntry(chunk[8]);
        ASSERT_EQ(body.Get<std::uint64_t>(), 90u);
        for (std::uint16_t index = 0; index < 90; ++index)
        {
            EXPECT_EQ(body.Get<std::uint16_t>(), index);
            // Labels are UTF-16 and their size is in bytes, so an odd size would cut a character
            // in half.
            EXPECT_EQ(body.GetSized().Rest().size() % 2, 0u);
        }
        EXPECT_TRUE(body.AtEnd());
    }

    {
        SCOPED_TRACE("camera");
        const auto camera = IdRecords(OnlyEntry(chunk[9]), 24);
        // The file's order is not that of the ids, so the loop below goes by the id and not by the
        // position.
        EXPECT_THAT(Ids(camera), ElementsAre(0, 1, 4, 3, 2, 5));
        for (const auto& [field, values] : camera)
        {
            // Fields 0 and 1 are directions and must have length 1; the small tolerance allows for
            // rounding.
            if (field < 2)
            {
                double direction[3];
                std::memcpy(direction, values.data(), sizeof direction);
                EXPECT_NEAR(std::hypot(direction[0], direction[1], direction[2]), 1.0, 1e-6) << field;
            }
            else if (field == 2 || field == 5)
            {
                EXPECT_LE(static_cast<std::uint8_t>(values[0]), 1u) << field;
            }
        }
    }

    {
        SCOPED_TRACE("key bindings");
        ImageParser body = OnlyEntry(chunk[10]);
        std::vector<ImageParser> bindings = body.CountedList();
        ASSERT_FALSE(bindings.empty());
        // The list may hold other bindings too, so the added one is searched for while all of them
        // are checked for valid ranges.
        bool found = false;
        for (ImageParser& binding : bindings)
        {
            const std::string values = OnlyEntry(binding).Rest();
            // Six fields of one id byte and four value bytes each; field k has its id at byte 5k
            // and its value right after it.
            ASSERT_EQ(values.size(), 30u);
            std::vector<std::uint32_t> fields;
            for (std::size_t k = 0; k < 6; ++k)
            {
                EXPECT_EQ(values[5 * k], static_cast<char>(k));
                fields.push_back(ImageParser(values.substr(5 * k + 1, 4)).Get<std::uint32_t>());
            }
            EXPECT_LE(fields[0], 4u);
            EXPECT_LE(fields[1], 2u);
            // The last three fields are switches, of which only the lowest byte counts; the mask
            // drops the other three bytes of the slot.
            for (std::size_t k = 3; k < 6; ++k)
                EXPECT_LE(fields[k] & 0xFF, 1u);
            // Source 1, event 1, action 2 and shift on, as the constructor set them; the action is
            // stored ahead of the shift switch.
            found |= fields[0] == 1 && fields[1] == 1 && fields[2] == 2 && (fields[4] & 0xFF) == 1;
        }
        EXPECT_TRUE(found) << "the binding that the host added";
    }

    {
        SCOPED_TRACE("view boxes: no axis transformation, and the bounds of the stock's mesh");
        ImageParser boxes = chunk[12];
        ASSERT_EQ(boxes.Get<std::uint64_t>(), 1u);
        EXPECT_EQ(boxes.Get<std::uint8_t>(), 1u);
        float bounds[6];
        std::memcpy(bounds, boxes.Take(128).data(), sizeof bounds);
        const float stockBox[6] = {-20, -10, -10, 20, 10, 0};
        // The bounds come from a mesh, so they may be off by half a cell. The slot lies inside the
        // block and leaves its outer limits as they were.
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(bounds[i], stockBox[i], 0.5 * scene.CellSize()) << i;
        EXPECT_TRUE(boxes.AtEnd());
    }

    {
        SCOPED_TRACE("setup colours");
        ImageParser body = OnlyEntry(chunk[14]);
        // Nine entries of a four-byte key and four floats, 180 bytes in all.
        ASSERT_EQ(body.Rest().size(), 9u * 20u);
        for (std::uint32_t key = 0; key < 9; ++key)
        {
            EXPECT_EQ(body.Get<std::uint32_t>(), key);
            for (int channel = 0; channel < 4; ++channel)
            {
                const auto value = body.Get<float>();
                // Only the range is checked, because the colours can come from a stored setup. A
                // NaN fails both comparisons.
                EXPECT_TRUE(value >= 0.0f && value <= 1.0f);
            }
        }
    }

    {
        SCOPED_TRACE("cutting plane");
        const auto plane = IdRecords(OnlyEntry(chunk[13]), 8);
        EXPECT_THAT(Ids(plane), ElementsAre(0, 5, 1, 2, 3, 4));
        // The mode is widened to the full eight bytes of its slot, so the unused upper bytes must
        // be zero as well.
        EXPECT_EQ(plane[0].second,
                  Raw(std::uint64_t{static_cast<std::uint32_t>(OSV_GetCuttingPlane(scene.view).mode)}));
        // Position 2 holds id 1, because id 5 is stored second.
        EXPECT_EQ(plane[2].second[0], '\1') << "it clips the geometries";
    }
}

} // namespace
} // namespace Testing
