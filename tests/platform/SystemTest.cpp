/*
 * Checks two services that rest on what the machine has installed: glyph drawing with the
 * interface font, and looking up functions in shared libraries by name.
 */
#include "Platform/Font.h"
#include "Platform/SharedLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

using namespace Platform;

TEST(Font, DrawsAntiAliasedCharactersOnOneBaseline)
{
    const auto font = Font::OpenInterfaceFont(40.0f);
    ASSERT_TRUE(font);
    const Glyph capital = font->Rasterize(U'H');
    const Glyph umlaut = font->Rasterize(U'Ä');
    const Glyph descender = font->Rasterize(U'g');

    // Tops are measured downwards, so top plus height is the lower edge, which for H is the
    // baseline.
    const int baseline = capital.top + capital.height;
    // Capitals are expected at about 0.7 of the font size: 28 pixels of 40, give or take 3.
    EXPECT_NEAR(capital.height, 0.7 * 40.0, 3.0);
    EXPECT_EQ(umlaut.top + umlaut.height, baseline);
    EXPECT_LT(umlaut.top, capital.top - 3);
    EXPECT_GE(umlaut.top, 0);
    EXPECT_GT(descender.top + descender.height, baseline + 3);
    EXPECT_LE(descender.top + descender.height, font->LineHeight());

    EXPECT_EQ(descender.coverage.size(), static_cast<size_t>(descender.width * descender.height));
    // Ink strictly between 50 and 200 proves soft edges; a pure on-off bitmap would have none.
    EXPECT_TRUE(std::ranges::any_of(descender.coverage, [](int ink) { return ink > 50 && ink < 200; }));
    EXPECT_TRUE(font->Rasterize(U' ').coverage.empty());
    EXPECT_GT(font->Rasterize(U' ').advance, 5.0f);
}

TEST(SharedLibrary, FindsFunctionsOfInstalledLibrariesOnly)
{
    const SharedLibrary missing("NoSuchLibrary");
    EXPECT_FALSE(missing.IsLoaded());
    // The C library has malloc, so this also shows that a failed load does not fall back to
    // searching the process.
    EXPECT_FALSE(missing.Find<void()>("malloc"));

    const SharedLibrary lz4("lz4");
    const auto version = lz4.Find<int()>("LZ4_versionNumber");
    ASSERT_TRUE(version);
    EXPECT_GT(version(), 10000);
    EXPECT_FALSE(lz4.Find<int()>("NoSuchFunction"));
}

} // namespace
