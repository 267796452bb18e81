/*
 * Exports simulated scenes to session files and compares the unpacked chunks with bytes built by
 * hand. A test changes the fixture's scene through the host calls and exports it again, so the
 * file shows what the view holds at that moment. The fixture hands over the chunks by tag, and a
 * test walks from there through nested entries and counted lists to a single value. The stored
 * colours are tested outside the fixture, because they depend on which view is the first of its
 * process.
 */
#include "examples/Mill.h"
#include "tests/support/SessionImage.h"
#include "tests/support/StockScene.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>

#include <bit>
#include <limits>

namespace Testing
{
namespace
{

using testing::ElementsAre;

class SessionExport : public testing::Test
{
protected:
    /// The chunks by tag, after checking their order.
    std::map<uint32_t, ImageParser> Export()
    {
        const std::filesystem::path file = folder / u"Prüfung.KorvaSimData";
        EXPECT_EQ(OSV_ExportSimulation(scene.view, file.u16string().c_str()), 0);

        const auto chunks = Unpack(ReadFile(file)).List();
        std::vector<uint32_t> tags;
        for (const auto& [tag, payload] : chunks)
            tags.push_back(tag);
        // The order is checked on the list, because the returned map sorts by tag and would hide
        // that 14 stands before 13.
        EXPECT_THAT(tags, ElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14, 13));
        return {chunks.begin(), chunks.end()};
    }

    TempFolder folder;
    Scene scene{Placement::Offscreen};
};

TEST_F(SessionExport, TheChangeListsReplayToTheMovesBitForBit)
{
    EXPECT_EQ(Export().at(1).Rest(), Raw(2u, 0u, uint64_t{0}, 1u, uint64_t{0}));

    ToolpathBuilder path;
    // 0.1 and 1/3 have no exact binary form and -0.0 equals 0.0 under ==, so only a comparison of
    // bits shows that they are kept.
    path.Tool("T1", {0.1, 0, 5}).Feed({0.1, 1.0 / 3, -0.0}).Arc({0.1, -1.0 / 3, 0}, {0.1, 0, 0}, true).EndOperation(7);
    path.Flags(0xE1).Axis({0.5, 0, 0}).Rapid({9, 9, 9}).Rapid({9, 9, 9}).EndOperation(8);
    scene.Set(path);

    ImageParser toolpath = Export().at(1);
    ASSERT_EQ(toolpath.Take(16), Raw(2u, 0u, uint64_t{path.moves.size()}));
    // A change list leaves out what stayed the same, so the values must carry over from move to
    // move.
    std::map<uint32_t, uint64_t> fields;
    std::map<uint32_t, ImageParser> changes;
    for (const ToolpathMove& move : path.moves)
    {
        // The assignment yields the outer map itself, so after the last move it still holds that
        // move's list for the count below.
        for (auto& [id, value] : changes = toolpath.GetSized().Values(8))
            fields[id] = value.Get<uint64_t>();
        for (int axis = 0; axis < 3; ++axis)
        {
            EXPECT_EQ(fields[axis], std::bit_cast<uint64_t>(move.end[axis]));
            EXPECT_EQ(fields[3 + axis], std::bit_cast<uint64_t>(move.toolAxis[axis]));
        }
        EXPECT_EQ(fields[24], static_cast<uint32_t>(move.type));
    }
    EXPECT_EQ(fields[6], std::bit_cast<uint64_t>(0.1));
    EXPECT_EQ(fields[31], 1u);
    EXPECT_EQ(changes.size(), 2u) << "A repeated move changes only its line and entity";

    ASSERT_EQ(toolpath.Get<uint32_t>(), 1u);
    ImageParser items = toolpath.GetSized();
    EXPECT_EQ(items.Take(532).substr(0, 12), Raw(0u, 0u, 5u));
    items.Take(532);
    // Operation 8 starts at 3, after the tool, feed and arc moves of operation 7, and ends at 5.
    // Its 24 bytes of fields and 508 zeros make up the 532 of an item.
    EXPECT_EQ(items.Take(532), Raw(1u, 3u, 5u, uint64_t{0}, 8u) + std::string(508, '\0'));
}

TEST_F(SessionExport, EveryChunkOfAFullSceneIsFilled)
{
    const Example::MachineKit mill = Example::MakeMill();
    mill.LoadInto(scene.view);
    HostTool insert = RectangularInsert(4, 3);
    insert.Section(0).kind = SectionKind::Elliptic;
    insert.Section(0).ellipticFace = {-1.0, 6.0, 3.0, 1.0, 1};
    scene.Set(HostTools{insert});

    const std::string stl = Example::Solid().Box({0, 0, 0}, {9, 9, 9}).ToStl();
    const std::u16string stlPath = folder.Write("block.stl", stl).u16string();
    HostStockDefinition stock{.kind = StockKind::StlFile, .quality = 0};
    GeometryRecord fixture{.kind = GeometryKind::Fixture, .id = u"jaw"};
    // `copy` writes no terminator; the zeros left in the rest of the array end the path.
    stlPath.copy(stock.stlPath, stlPath.size());
    stlPath.copy(fixture.meshPath, stlPath.size());
    OSV_CreateStock(scene.view, stock);
    OSV_CreateGeometries(scene.view, {&fixture, 1}, false);
    OSV_SetCollisionDetectionSettings(scene.view, {.tolerance = 2.54f});
    OSV_SetUnits(scene.view, 1);
    OSV_SetStopConditions(scene.view, {.travelLimits = 1});
    OSV_SetCuttingPlane(scene.view, {.mode = CuttingPlaneMode::YMinus, .clipGeometries = 1});
    OSV_AddKeyBinding(scene.view,
                      {.source = InputSource{1}, .event = InputEvent{1}, .shift = 1, .action = InputAction{2}});

    auto chunks = Export();
    EXPECT_EQ(chunks[0].Rest(), Raw(uint64_t{5}));
    EXPECT_EQ(chunks[2].Entry(1).CountedList().size(), mill.files.size());
    auto section = chunks[3].Entry(0).CountedList().at(0).Entry(1).CountedList().at(0).Entry(0).Values(16);
    EXPECT_EQ(section[6].Rest(), Raw(-1.0, 6.0)) << "the range's end, so that the file keeps the whole face";
    // The machine's geometries come first, so the host's own is the last.
    const ImageParser jaw = chunks[4].Entry(0).CountedList().back();
    EXPECT_EQ(jaw.Entry(0).Values(64).at(11).Rest(), "jaw" + std::string(61, '\0'));
    EXPECT_FALSE(jaw.Entry(1).AtEnd());
    EXPECT_EQ(chunks[5].Entry(0).CountedList().at(0).Entry(1).Rest(), stl);
    EXPECT_EQ(chunks[6].Get<uint64_t>(), 39u);
    // The tolerance was set as 2.54 before the units changed, and the file holds it in the new
    // unit: 2.54 / 25.4 = 0.1.
    EXPECT_FLOAT_EQ(chunks[7].Entry(3).Values<uint32_t>(4).at(2).Get<float>(), 0.1f);
    auto switches = chunks[7].Entry(4).Values<uint32_t>(1);
    EXPECT_EQ(switches.size(), 22u);
    // This looks up key 22; that there are also 22 switches is a coincidence.
    EXPECT_EQ(switches.at(22).Rest(), "\1");
    // The label's length counts bytes, so the single UTF-16 unit X has length 2.
    EXPECT_EQ(chunks[8].Entry(0).Take(20), Raw(uint64_t{90}, uint16_t{0}, uint64_t{2}, u'X'));
    EXPECT_EQ(chunks[9].Entry(0).Values(24).size(), 6u);
    EXPECT_EQ(chunks[10].Entry(0).CountedList().at(0).Entry(0).Rest(),
              Raw('\0', 1, '\1', 1, '\2', 2, '\3', 0, '\4', 1, '\5', 0));
    EXPECT_EQ(chunks[13].Entry(0).Take(27), Raw('\0', uint64_t{3}, '\5', uint64_t{0}, '\1', uint64_t{1}));
    EXPECT_EQ(chunks[14].Entry(0).Values<uint32_t>(16).size(), 9u);
}

TEST_F(SessionExport, TheMachineRecordKeepsWhatTheHostGaveAlsoWhenItCouldNotBeRead)
{
    // The size in front covers the id byte as well as the value.
    const auto attribute = [](uint8_t id, const std::string& value) { return Sized(Raw(id) + value); };
    // Both lists are present but empty: each is 8 bytes long and holds only a count of zero.
    EXPECT_EQ(Export().at(2).Rest(), Raw(2u, 0u, uint64_t{8}, uint64_t{0}, 1u, uint64_t{8}, uint64_t{0}))
        << "a view that was never given a machine";

    constexpr std::string_view kUnreadable = R"({"Models": ["frame.stl"], "CenterTable": [0, "one", 0]})";
    const std::u16string text(kUnreadable.begin(), kUnreadable.end());
    OSV_CreateMachine(scene.view, text.c_str(), DefinitionLayout::Definition, MachineUnit::Imperial);
    EXPECT_EQ(TakeErrorMessages().size(), 1u);
    const std::string attributes = Raw(uint64_t{4}) + attribute(0, Sized(std::string(kUnreadable))) +
                                   attribute(1, Raw(uint8_t{1})) + attribute(2, Raw(uint8_t{0})) +
                                   attribute(3, Sized(""));
    // The definition names a model, yet the model list is empty, while the text and the host's
    // choices are kept.
    EXPECT_EQ(Export().at(2).Rest(), Raw(2u, 0u) + Sized(attributes) + Raw(1u) + Sized(Raw(uint64_t{0})));
}

TEST_F(SessionExport, TheStockBoundsStayOnceTheHostHasGivenGeometriesAlsoWhenItRemovesThem)
{
    EXPECT_EQ(Export().at(12).Rest(), Raw(uint64_t{0})) << "a view that never had stock or geometries";

    const std::vector<SimTriangle> triangles = BoxTriangles({0, 0, 0}, {9, 9, 9});
    GeometryRecord fixture{.kind = GeometryKind::Fixture, .id = u"jaw"};
    fixture.triangles = triangles.data();
    fixture.triangleCount = static_cast<int32_t>(triangles.size());
    OSV_CreateGeometries(scene.view, {&fixture, 1}, false);
    OSV_RemoveGeometry(scene.view, u"jaw");
    ASSERT_TRUE(OSV_GetGeometries(scene.view).empty());

    constexpr float kMost = std::numeric_limits<float>::max();
    ImageParser boxes = Export().at(12);
    EXPECT_EQ(boxes.Take(9), Raw(uint64_t{1}, uint8_t{1}));
    // The minimum is the largest float and the maximum its negative, so the first point added
    // would set both. Six floats and 104 zeros give the 128 bytes.
    EXPECT_EQ(boxes.Take(128), Raw(kMost, kMost, kMost, -kMost, -kMost, -kMost) + std::string(104, '\0'))
        << "the empty box, as there is no stock";
    EXPECT_TRUE(boxes.AtEnd());
}

TEST_F(SessionExport, AFailureIsReportedAndDestroysNothing)
{
    const std::filesystem::path kept = folder.Write("taken/earlier", "precious");
    // In turn: a parent folder that does not exist, a target that is itself a folder, and a parent
    // that is a file.
    for (const std::filesystem::path& path : {folder / "missing/file", folder / "taken", kept / "file"})
    {
        EXPECT_EQ(OSV_ExportSimulation(scene.view, path.u16string().c_str()), -1) << path;
        EXPECT_EQ(TakeErrorMessages().size(), 1u);
    }
    EXPECT_EQ(ReadFile(kept), "precious");
    // Only the folder "taken" may be left at the top level, so a failed export leaves no partial
    // file there.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

/// Whether the first view of the process, and only it, takes the nine colours of "setup.bin".
bool TakesStoredColours()
{
    const TempFolder home;
    // This must come before the first view, and it changes the whole process, so the function
    // belongs in a process of its own.
    SetEnvironment("XDG_CONFIG_HOME", home.Path().string());
    const auto colours = [](float green)
    {
        std::string entries;
        for (uint32_t key = 0; key < 9; ++key)
            entries += Raw(key, 0.1f * static_cast<float>(key), green, 0.0f, 1.0f);
        return ListOfOne(0, entries);
    };

    bool taken = true;
    // Both rounds expect 0.25: the first view reads the file, and the second must ignore the 0.75
    // written since.
    for (const float green : {0.25f, 0.75f})
    {
        home.Write("KORVASimulationViewer/setup.bin", WithHash(CompressedList(ListOfOne(14, colours(green)))));
        const Scene scene;
        OSV_ExportSimulation(scene.view, (home / "session").u16string().c_str());
        // Entry counts positions, not tags: with no tag 11 and 14 before 13, position 12 is the
        // chunk with tag 14.
        taken &= Unpack(ReadFile(home / "session")).Entry(12).Rest() == colours(0.25f);
    }
    return taken;
}

TEST(StoredColours, ComeBackInAFreshProcess)
{
    // The threadsafe style starts the test program anew for the child, whereas a plain fork would
    // inherit any view that earlier tests had already made.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(TakesStoredColours() ? 0 : 1), testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace Testing
