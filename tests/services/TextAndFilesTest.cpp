/*
 * Checks the small services around text, files, folders, identifiers and settings, mostly at the
 * edges of what they accept. Malformed text is replaced and unusable settings leave the defaults
 * in place. Reading a file as text gives an empty string on failure, whereas reading its bytes
 * throws. The file tests work in a temporary folder, and the folder test sets the data folder and
 * clears it again before it looks at the environment.
 */
#include "Ostrel/host/CustomSettings.h"
#include "Ostrel/host/Files.h"
#include "Ostrel/host/Folders.h"
#include "Ostrel/host/Identifiers.h"
#include "Ostrel/host/Text.h"
#include "Ostrel/host/UIContext.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>

#include <chrono>
#include <regex>

namespace
{

using namespace Ostrel;
using namespace std::string_literals;

TEST(Text, ConvertsBothWaysAndReplacesWhatIsMalformed)
{
    // The first and last code point of every length.
    const std::u16string wide = u"\u007F\u0080\u07FF\u0800\uFFFF\U00010000\U0010FFFF";
    // The seven code points take 1, 2, 2, 3, 3, 4 and 4 bytes; in UTF-16 the last two are
    // surrogate pairs.
    const std::string narrow = "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF";
    EXPECT_EQ(WideToMultiByte(wide), narrow);
    EXPECT_EQ(MultiByteToWide(narrow), wide);

    // However many bytes are malformed, one replacement character stands for them, and the "z"
    // after them must survive. The rows include a sequence cut short, an overlong form, an encoded
    // surrogate and a value beyond U+10FFFF.
    for (const char* malformed : {"\x80", "\xE2\x82", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF"})
        EXPECT_EQ(MultiByteToWide(malformed + "z"s), u"\uFFFDz");
    // A surrogate without its partner is replaced by itself, at the start of the text as well as
    // at its end.
    EXPECT_EQ(WideToMultiByte(std::u16string{0xD800, u'z', 0xDC00}), "\xEF\xBF\xBDz\xEF\xBF\xBD");
    EXPECT_EQ(CodePointToWide(0x110000), u"");

    // All three units are used and no zero ends the text, so reading has to stop at the array's
    // size.
    char16_t field[3] = {u'a', u'b', u'c'};
    EXPECT_EQ(FixedText(field), u"abc");
    SetFixedText(field, u"wxyz");
    // Setting a text keeps room for the closing zero, so of four characters only two fit into
    // three units.
    EXPECT_EQ(FixedText(field), u"wx");
}

TEST(Files, AreReadWhole)
{
    const Testing::TempFolder folder;
    // The byte order mark goes and a CR LF becomes LF, but a CR alone stays.
    EXPECT_EQ(ReadTextFile(folder.Write("marked", "\xEF\xBB\xBFx\r\ny\r")), "x\ny\r");
    // Two of the mark's three bytes are no mark and are kept.
    EXPECT_EQ(ReadTextFile(folder.Write("short", "\xEF\xBB")), "\xEF\xBB");
    EXPECT_EQ(ReadTextFile(folder / "missing"), "");
    EXPECT_EQ(ReadTextFile(folder.Path()), "");

    // The suffix makes a std::string of all three bytes; as a plain C string the text would end at
    // the zero.
    EXPECT_THAT(ReadFileBytes(folder.Write("bytes", "\0\r\n"s)), testing::ElementsAre(0, 13, 10));
    EXPECT_TRUE(ReadFileBytes(folder.Write("empty", "")).empty());
    // An empty file is a valid result, so a file that cannot be read has to be told apart by the
    // exception.
    for (const auto& unreadable : {folder / "missing", folder.Path()})
        EXPECT_THAT([&] { ReadFileBytes(unreadable); },
                    testing::ThrowsMessage<std::runtime_error>(testing::StrEq("Could not open file")));
}

TEST(Files, HaveTimesSince1601AndGetTheirFolders)
{
    using namespace std::chrono;
    const Testing::TempFolder folder;
    const auto file = folder.Write("file", "");
    std::filesystem::last_write_time(file, file_clock::from_sys(sys_seconds(24h)));
    // The file is dated one day after 1970 began. From 1601 to 1970 are 11,644,473,600 seconds;
    // with the day's 86,400 and in milliseconds that makes 11,644,560,000,000.
    EXPECT_EQ(GetLastWriteTimeMs(file), (11'644'473'600 + 86'400) * 1000);
    EXPECT_EQ(GetLastWriteTimeMs(folder / "missing"), 0);

    // Both kinds of slash separate folders. The last name is the file's own and is not created, so
    // the inner folder stays empty.
    EXPECT_TRUE(CreateParentDirectories(folder / ToPath(u"Fräse\\工具/part.stl")));
    EXPECT_TRUE(std::filesystem::is_empty(folder / u8"Fräse" / u8"工具"));
    // A file stands where a folder would be needed, so this fails with false. A bare name has no
    // parent to create, which counts as success.
    EXPECT_FALSE(CreateParentDirectories(file / "below" / "a file"));
    EXPECT_TRUE(CreateParentDirectories("bare name"));
    EXPECT_FALSE(std::filesystem::exists("bare name"));
}

TEST(Folders, DataFolderFollowsTheHostAndThenTheEnvironment)
{
    const Testing::TempFolder folder;
    SetDataFolder(folder.Path());
    EXPECT_EQ(GetDataFolder(), folder.Path());
    // An empty path takes the host's choice back.
    SetDataFolder({});
    EXPECT_EQ(GetDataFolder(), ToPath(std::getenv("APPDATA")) / "Korva");
}

TEST(Identifiers, HaveTheirShapeAndLeaveTheHostsGeneratorAlone)
{
    // The fixed 4 and the choice of 8, 9, a or b are the version and variant digits of a random
    // UUID.
    const std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    EXPECT_TRUE(std::regex_match(GenerateUuid(), uuid));
    EXPECT_NE(GenerateUuid(), GenerateUuid());

    // The first number after seeding with 1 is noted and the seed set again. Had MakeNameGuid
    // drawn from rand or seeded it anew, the last check would get another number.
    std::srand(1);
    const int first = std::rand();
    std::srand(1);
    EXPECT_TRUE(std::regex_match(MakeNameGuid("a", "b"), std::regex("[0-9a-z]{8}(-[0-9a-z]{4}){3}-[0-9a-z]{12}")));
    EXPECT_EQ(MakeNameGuid("a", "b"), MakeNameGuid("a", "b"));
    // The order of the two names matters, while the same pair gives the same result each time.
    EXPECT_NE(MakeNameGuid("a", "b"), MakeNameGuid("b", "a"));
    EXPECT_EQ(std::rand(), first);
}

TEST(CustomSettings, TakeOnlyPositiveNumbers)
{
    // 1.0 is the default that remains when a value is refused. A number in quotes is not
    // converted, 1e300 is too large for a float, and 1e-300 is positive but would become zero as
    // one.
    const std::pair<const char*, float> cases[] = {{R"({"UI": {"ToolpathLineWidth": 3}})", 3.0f},
                                                   {R"({"UI": {"ToolpathLineWidth": 2.5}})", 2.5f},
                                                   {R"({"UI": {"ToolpathLineWidth": "3"}})", 1.0f},
                                                   {R"({"UI": [3]})", 1.0f},
                                                   {R"({"UI": {"ToolpathLineWidth": false}})", 1.0f},
                                                   {R"({"UI": {"ToolpathLineWidth": 0}})", 1.0f},
                                                   {R"({"UI": {"ToolpathLineWidth": -2}})", 1.0f},
                                                   {R"({"UI": {"ToolpathLineWidth": 1e300}})", 1.0f},
                                                   {R"({"UI": {"ToolpathLineWidth": 1e-300}})", 1.0f},
                                                   {"[3]", 1.0f},
                                                   {"not JSON", 1.0f},
                                                   {"", 1.0f}};
    for (const auto& [json, width] : cases)
    {
        UIContext context;
        ApplyCustomSettings(json, context);
        EXPECT_EQ(context.toolpathLineWidth, width) << json;
    }

    UIContext context;
    ApplyCustomSettings(
        R"({"UI": {"ToolpathLineWidthLarge": -1, "ToolpathPointSize": 0, "ToolpathPointSizeLarge": 9}})", context);
    // Each setting is judged by itself: -1 and 0 leave the defaults 2 and 4, and the 9 beside them
    // is still taken.
    EXPECT_EQ(context.toolpathLineWidthLarge, 2.0f);
    EXPECT_EQ(context.toolpathPointSize, 4.0f);
    EXPECT_EQ(context.toolpathPointSizeLarge, 9.0f);
}

} // namespace
