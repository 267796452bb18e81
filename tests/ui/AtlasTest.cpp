/*
 * Checks the icon sheets and the glyph atlas that the interface draws from. Icons are read back
 * cell by cell, or placed by a description file in a temporary folder. Glyphs are added by lookup
 * or by AddCharacters, and the tests follow revision, position and fullness to see when the atlas
 * grows, stays or is built afresh.
 */
#include "Ostrel/host/UiLabelTable.h"
#include "Ostrel/ui/toolkit/IconAtlas.h"
#include "Ostrel/ui/toolkit/Surface.h"
#include "Ostrel/ui/toolkit/UiFont.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace Ostrel
{
namespace
{

TEST(IconAtlas, EveryCellHoldsItsOwnDrawingWithinAMargin)
{
    const Testing::TempFolder empty;
    std::set<std::vector<std::uint8_t>> drawings;
    for (const IconSheet sheet : {IconSheet::Visibility, IconSheet::Navigation})
    {
        const IconAtlas atlas = LoadIconAtlas(sheet, empty.Path());
        const int last = atlas.cellSize.x - 1;
        for (const auto& [name, corner] : atlas.cells)
        {
            std::vector<std::uint8_t> drawing;
            int inked = 0;
            for (int y = 0; y <= last; ++y)
                for (int x = 0; x <= last; ++x)
                {
                    const std::uint8_t* pixel = &atlas.pixels[4 * ((corner.y + y) * atlas.sheetSize.x + corner.x + x)];
                    drawing.insert(drawing.end(), pixel, pixel + 4);
                    inked += pixel[3] > 0;
                    // Within a cell, x % last is 0 just at x = 0 and x = last, so this keeps ink
                    // off all four border lines.
                    ASSERT_FALSE(pixel[3] > 0 && (x % last == 0 || y % last == 0)) << name;
                }
            EXPECT_GT(inked, last) << name;
            drawings.insert(drawing);
        }
    }
    // Equal drawings merge in the set, so the count also fails if an icon repeats another's
    // pixels.
    EXPECT_EQ(drawings.size(), 103u);
}

TEST(IconAtlas, ADescriptionFileReplacesTheStoredOne)
{
    const Testing::TempFolder folder;
    const auto load = [&](std::string_view description)
    {
        folder.Write("VisibilityIcons.json", description);
        return LoadIconAtlas(IconSheet::Visibility, folder.Path());
    };
    EXPECT_EQ(load("").TextureRect("zoom-reset") * 512.0f, glm::vec4(0, 128, 32, 160));

    // 24.0 passes as a whole number but 24.5 does not, and the height is 128 instead. The 7 and
    // the "b" with a text for x are skipped, and the later "a" wins: 64 + 24 = 88 and 32 + 128 =
    // 160. A name without a cell gets the corner (0, 0).
    const IconAtlas atlas = load(R"({"width": 24.0, "height": 24.5, "icons": [7, {"icon": "b", "x": "1", "y": 1},
                                     {"icon": "a", "x": 1, "y": 2}, {"icon": "a", "x": 64, "y": 32}]})");
    EXPECT_EQ(atlas.cells.size(), 1u);
    EXPECT_EQ(atlas.TextureRect("a") * 512.0f, glm::vec4(64, 32, 88, 160));
    EXPECT_EQ(atlas.TextureRect("b") * 512.0f, glm::vec4(0, 0, 24, 128));

    // The 5000 open brackets could exhaust the stack of a parser that recurses without a limit.
    for (const std::string& broken : {std::string("[1]"), std::string("{"), std::string(5000, '[')})
        EXPECT_TRUE(load(broken).cells.empty());
}

TEST(UiFont, GlyphsStayPutAsOthersAreAddedUntilTheAtlasIsFull)
{
    UiFont font;
    BuildFontAtlas(font, 384, {});
    const GlyphRecord before = font.Glyph(U'g');
    const std::uint64_t revision = font.Revision();
    font.AddCharacters(u"Tool\nposition");
    EXPECT_EQ(font.Revision(), revision);
    // Looking up a glyph that the atlas lacks adds it, which raises the revision.
    EXPECT_GT(font.Glyph(U'Ж').size.x, font.Glyph(U'i').size.x);
    EXPECT_GT(font.Revision(), revision);

    for (char32_t character = 0x100; !font.IsFull(); ++character)
        ASSERT_LE(font.Glyph(character).texel.y + font.Glyph(character).size.y, UiFont::kAtlasSize.y);
    EXPECT_EQ(font.Glyph(U'g').texel, before.texel);

    BuildFontAtlas(font, 96, {});
    EXPECT_FALSE(font.IsFull());
    EXPECT_NEAR(font.Glyph(U'g').advance, before.advance / 4.0, 1.0);
}

TEST(UiFont, AnAtlasThatOnePassOverflowsIsKeptAndMakesRoomForWhatIsDrawnLater)
{
    // Twice as many characters as fill an atlas that holds nothing else.
    constexpr std::uint32_t kDpi = 384;
    std::u16string text;
    UiFont probe;
    probe.Reset(kDpi);
    char16_t next = 0x100;
    for (; !probe.IsFull(); ++next)
    {
        text += next;
        probe.Glyph(next);
    }
    for (std::size_t more = text.size(); more > 0; --more)
        text += next++;

    UIContext context;
    context.dpi = glm::uvec2(kDpi);
    UI::Surface surface(context);
    const auto pass = [&](std::u16string_view drawn)
    {
        surface.BeginPass();
        surface.font.AddCharacters(drawn);
        return surface.font.Revision();
    };
    const std::uint64_t first = pass(text);
    const std::uint64_t afresh = pass(text); // with only what the last pass drew, which still does not fit
    EXPECT_GT(afresh, first);
    // A text that does not fit must not start the atlas over on each further pass, so the revision
    // has to settle.
    EXPECT_EQ(pass(text), afresh);
    EXPECT_EQ(pass(text), afresh);
    EXPECT_TRUE(surface.font.IsFull());

    // A label of characters that found no room there has its ink once the text has gone.
    std::u16string later;
    // A width of 0 means no room here or a character without ink, so `alone` has to show that more
    // than 20 do have ink.
    for (const char16_t character : text)
        if (later.size() < 40 && surface.font.Glyph(character).size.x == 0)
            later += character;
    UiFont alone;
    alone.Reset(kDpi);
    alone.AddCharacters(later);
    ASSERT_GT(std::ranges::count_if(later, [&](char16_t character) { return alone.Glyph(character).size.x > 0; }), 20);

    // After the first pass `later` is the last text drawn, so the second can do without the glyphs
    // of the old one.
    pass(later);
    pass(later);
    EXPECT_FALSE(surface.font.IsFull());
    for (const char16_t character : later)
        EXPECT_EQ(surface.font.Glyph(character).size, alone.Glyph(character).size) << int(character);
}

} // namespace
} // namespace Ostrel
