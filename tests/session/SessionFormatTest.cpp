/*
 * Checks the session blob from both ends: a filled SessionContent is written and read back, and
 * byte images assembled by hand are fed to the reader to see what it accepts, skips or drops. The
 * SessionData tests carry such images one step further, through Load and into the built-in colour
 * themes. The last tests cover the numbered cache folders under the temporary directory, which
 * CacheFolder creates and removes and PurgeStaleCacheFolders clears by name and age. Tests that
 * redirect TMPDIR change the whole process, so they note the old directory first and put it back
 * at the end.
 */
#include "Ostrel/session/SessionFormat.h"
#include "Ostrel/host/ColorTheme.h"
#include "Ostrel/session/Capture.h"
#include "Ostrel/session/SessionData.h"
#include "Ostrel/toolpath/ToolpathData.h"
#include "tests/support/HostToolpath.h"
#include "tests/support/SessionImage.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace Ostrel
{
namespace
{

using namespace Testing;
namespace fs = std::filesystem;

// Drops the reader's verdict on purpose of its callers: they judge an image by what ended up in
// the content, which for a refused one is whatever was filled in before.
SessionContent Read(const std::string& image)
{
    SessionContent content;
    ReadSessionBlob(content, Bytes(image.begin(), image.end()));
    return content;
}

// One colour record takes 20 bytes, a four-byte key and four floats; green and blue are 0 and
// alpha is 1, so red alone tells two payloads apart.
std::string ColorPayload(std::uint32_t key, float red)
{
    return ListOfOne(0, Raw(key, red, 0.0f, 0.0f, 1.0f));
}

TEST(SessionFormat, ReadsBackEverythingItWrites)
{
    ToolpathData toolpath;
    toolpath.SetToolpath(ToolpathBuilder().Tool("a", {1, 2, 3}).Feed({4, 5, 6}).EndOperation(7).Host());

    SessionContent content{.toolpath = CaptureToolpath(toolpath)};
    content.machine = {{{.text = "{}"}, {.id = MachineAttribute::Id::Layout, .value = 1}},
                       {{{{.text = "bed"}}, {1, 2}}}};
    content.tools = {
        {{ToolAttributeRecord(3, 9u)}, {{{SectionValueRecord(1, 2.0f)}, {}}}, {{2, {VertexValueRecord(4)}}}}};
    content.geometries = content.stocks = {{{BlobAttributeRecord(1, 3u)}, {5, 6, 7}}};
    content.questionFlags = {{40, 1}};
    // The middle group stays empty, so an empty group between two filled ones has to survive the
    // trip too.
    content.settings = {{{SettingKey::MachineOrigin, {1, 2, 3}}}, {}, {{SettingKey::PlaybackTime, 0.5}}};
    content.labels = {{89, u"Größe"}};
    content.camera = {CameraValueRecord(3, 2.0)};
    content.keyBindings = {{{KeyBindingValueRecord(2, 4u)}}};
    content.viewBoxes[ViewBoxKey::StockBounds][127] = 1;
    content.cuttingPlane = {CuttingPlaneValueRecord(2, 1.5f)};
    content.setupColors = {{8, {1, 0, 1, 1}}};

    const Bytes image = WriteSessionBlob(content);
    SessionContent read;
    ASSERT_TRUE(ReadSessionBlob(read, image));
    // Comparing a second image with the first covers whatever the writer puts out, without a field
    // by field comparison of the contents.
    EXPECT_EQ(WriteSessionBlob(read), image);
    // A round trip can't notice a layout that changed in writer and reader alike, so the machine's
    // bytes are also compared with a literal.
    EXPECT_EQ(Unpack({image.begin(), image.end()}).Entry(2).Entry(1).CountedList().at(0).Rest(),
              Raw(2u, '\0') + Sized(Raw(std::uint64_t{1}) + Sized(Raw('\0') + Sized("bed"))) + Raw('\1') +
                  Sized("\1\2"));
}

TEST(SessionFormat, SkipsWhatItDoesNotKnowAndLetsLaterChunksWin)
{
    // Two colour chunks (14) surround one the reader doesn't know (15) and a chunk 0 spelled out
    // as a 64-bit 4 and a 64-bit 77. The version must come back as 77, and the chunk after it must
    // still be found. Key 1 is gone from the result: the later colour chunk replaces the earlier
    // one and isn't merged with it.
    const std::string list = Raw(4u) + Raw(14u) + Sized(ColorPayload(1, 0.1f)) + Raw(15u) + Sized("ten bytes!") +
                             Raw(0u, std::uint64_t{4}, std::uint64_t{77}) + Raw(14u) + Sized(ColorPayload(7, 0.2f));
    const SessionContent content = Read(WithHash(CompressedList(CompressedList(list))));
    EXPECT_EQ(content.loadedVersion, 77u);
    EXPECT_EQ(content.setupColors, (SetupColorMap{{7, {0.2f, 0, 0, 1}}}));
}

TEST(SessionFormat, HostileImagesReadAsNothing)
{
    // Sixteen below 2^64: adding an offset of 16 or more wraps round to a small number, which a
    // careless range check would let pass.
    constexpr std::uint64_t huge = 0xFFFF'FFFF'FFFF'FFF0;
    const std::string colors = ListOfOne(14, ColorPayload(7, 0.2f));
    std::string deep = colors;
    // Two levels of nesting are read in the test above; at 2000 the colour at the bottom must not
    // come out.
    for (int level = 0; level < 2000; ++level)
        deep = CompressedList(deep);

    // Apart from the empty image and the one with a wrong hash, the hashes match, so the reader
    // gets past that check and meets the bad counts and sizes themselves. The last size is a
    // multiple of the 20 bytes of a colour, so it looks like whole records, but it claims 2^40 of
    // them and its low 32 bits are zero.
    const std::string images[] = {
        "",
        colors + Raw(SessionHash(colors) + 1),
        WithHash(colors.substr(0, colors.size() - 1)),
        WithHash(Raw(0x80000000u) + colors.substr(4)),
        WithHash(deep),
        WithHash(ListOfOne(11, Raw(huge) + Sized("abc"))),
        WithHash(Raw(0x7FFFFFFFu, 99u, huge)),
        WithHash(ListOfOne(1, Raw(2u, 0u, huge, huge))),
        WithHash(ListOfOne(3, ListOfOne(0, Raw(huge)))),
        WithHash(ListOfOne(6, Raw(huge))),
        WithHash(ListOfOne(14, Raw(1u, 0u, std::uint64_t{20} << 40))),
    };
    for (const std::string& image : images)
        EXPECT_TRUE(Read(image).setupColors.empty()) << &image - images;
}

TEST(SessionData, StoredColoursChangeJustTheirFieldsInEveryTheme)
{
    // Has to be a copy taken before ApplyThemeColors, which changes the built-in theme itself.
    const ColorTheme before = BuiltInTheme(kLightTheme);
    // Key 5 lands in stockColors[7] and key 7 in compareGood; key 9 is expected to leave the theme
    // as it was.
    const std::string image =
        WithHash(ListOfOne(14, ListOfOne(0, Raw(5u, glm::vec4(0.25f), 7u, glm::vec4(0.5f), 9u, glm::vec4(1)))));
    SessionData stored;
    stored.Load(Bytes(image.begin(), image.end()));
    stored.ApplyThemeColors();

    ColorTheme expected = before;
    expected.stockColors[7] = glm::vec4(0.25f);
    expected.compareGood = glm::vec4(0.5f);
    const ColorTheme after = BuiltInTheme(kLightTheme);
    // Byte for byte: no colour but the stored ones may change, not even in its last bit.
    EXPECT_EQ(std::memcmp(&after, &expected, sizeof after), 0); // NOLINT(bugprone-suspicious-memory-comparison)
    EXPECT_EQ(CurrentTheme().compareGood, expected.compareGood);
}

TEST(SessionData, ColoursAreReadWhereNoCacheFolderCanBeMade)
{
    const TempFolder temp;
    const fs::path previous = fs::temp_directory_path();
    // TMPDIR now names a plain file, so no folder can be made below it.
    SetEnvironment("TMPDIR", temp.Write("not a folder", "").string());

    const glm::vec4 stored(0.125f, 0.25f, 0.5f, 1.0f);
    const std::string image = WithHash(ListOfOne(14, ListOfOne(0, Raw(6u, stored))));
    SessionData session;
    session.Load(Bytes(image.begin(), image.end()));
    EXPECT_EQ(session.setupColors, (SetupColorMap{{6, stored}}));
    SetEnvironment("TMPDIR", previous.string());
}

TEST(CacheFolders, EachOwnerGetsItsOwnAndRemovesIt)
{
    const TempFolder temp;
    const fs::path previous = fs::temp_directory_path();
    SetEnvironment("TMPDIR", temp.Path().string());
    // Number 2 is taken by a file, so the second owner has to move on to 3.
    temp.Write("KorvaSimData2", "a file");
    {
        const CacheFolder first, second;
        EXPECT_EQ(first.Path(), temp / "KorvaSimData1");
        EXPECT_EQ(second.Path(), temp / "KorvaSimData3");
        EXPECT_EQ(fs::status(first.Path()).permissions(), fs::perms::owner_all);
    }
    EXPECT_FALSE(fs::exists(temp / "KorvaSimData1"));
    SetEnvironment("TMPDIR", previous.string());
}

TEST(CacheFolders, OnlyStaleOnesArePurged)
{
    const fs::path temp = fs::temp_directory_path();
    const TempFolder elsewhere;
    const fs::path precious = elsewhere.Write("precious", "data");
    // Sets the time of a link's target, not of the link, as last_write_time follows links.
    const auto age = [](const fs::path& path, int hours)
    { fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(hours)); };

    for (const char* name : {"KorvaSimDataX", "KorvaSimData23", "korvasimdata1"})
        fs::create_directory(temp / name);
    // A purge that followed this link would delete the precious file outside the temporary
    // directory.
    fs::create_directory_symlink(elsewhere.Path(), temp / "KorvaSimDataX/link");
    fs::create_directory_symlink(elsewhere.Path(), temp / "KorvaSimData9");
    // Ageing comes after the folders are filled, because a new entry refreshes the time of its
    // folder. With 25 hours here and 23 below, the limit is pinned between the two.
    for (const fs::path& path : {temp / "KorvaSimDataX", temp / "korvasimdata1", elsewhere.Path()})
        age(path, 25);
    age(temp / "KorvaSimData23", 23);

    PurgeStaleCacheFolders();
    EXPECT_FALSE(fs::exists(temp / "KorvaSimDataX"));
    for (const fs::path& path : {temp / "KorvaSimData23", temp / "korvasimdata1", temp / "KorvaSimData9", precious})
        EXPECT_TRUE(fs::exists(path)) << path;
}

} // namespace
} // namespace Ostrel
