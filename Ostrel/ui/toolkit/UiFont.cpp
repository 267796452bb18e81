/*
 * Rasterises characters on demand and packs them left to right on shelves in a one-byte-per-texel
 * atlas. Each lookup stamps the character with a pass number, and BeginPass goes by these stamps
 * to choose what survives when the atlas has overflowed.
 */
#include "Ostrel/ui/toolkit/UiFont.h"

#include "Ostrel/host/UiLabelTable.h"

#include <algorithm>
#include <cmath>

namespace Ostrel
{
namespace
{
constexpr float kFontPoints = 10.0f;
constexpr float kPointsPerInch = 72.0f;
constexpr int kGlyphGap = 1; // keeps linear filtering from reaching the neighbour
} // namespace

void UiFont::Reset(std::uint32_t dpi)
{
    // 10 points are 13.3 pixels at 96 DPI and 20 at 144.
    m_face = Platform::Font::OpenInterfaceFont(static_cast<float>(dpi) * kFontPoints / kPointsPerInch);
    m_glyphs.clear();
    m_coverage.clear();
    m_pen = glm::ivec2(kGlyphGap);
    m_shelfHeight = 0;
    m_dpi = dpi;
    m_missing = 0;
    ++m_revision;
}

void UiFont::AddCharacters(std::u16string_view text)
{
    for (std::size_t index = 0; index < text.size();)
        Glyph(NextCharacter(text, index));
}

const GlyphRecord& UiFont::Glyph(char32_t character)
{
    return Find(character, m_pass).record;
}

UiFont::Entry& UiFont::Find(char32_t character, std::uint64_t pass)
{
    character = std::max(character, U' ');
    const auto [entry, added] = m_glyphs.try_emplace(character);
    Entry& glyph = entry->second;
    glyph.lastPass = pass;
    // Without a face the new record stays empty, and later lookups do not try again until Reset
    // clears the map.
    if (added && m_face)
    {
        glyph.missing = !Pack(m_face->Rasterize(character), glyph.record);
        m_missing += glyph.missing;
    }
    return glyph;
}

void UiFont::BeginPass()
{
    const std::uint64_t last = m_pass++;
    if (!IsFull() || !HoldsOtherThan(last))
        return;

    std::vector<char32_t> drawn;
    for (const auto& [character, glyph] : m_glyphs)
        if (glyph.lastPass == last)
            drawn.push_back(character);
    // The map has no fixed order; sorting makes the same characters pack the same way.
    std::ranges::sort(drawn);

    Reset(m_dpi);
    // Stamped with the pass that drew them, because the new pass has not asked for them yet.
    for (const char32_t character : drawn)
        Find(character, last);
}

bool UiFont::HoldsOtherThan(std::uint64_t pass) const
{
    return std::ranges::any_of(m_glyphs,
                               [&](const auto& entry)
                               {
                                   const Entry& glyph = entry.second;
                                   return glyph.lastPass != pass && glyph.record.size.x > 0;
                               });
}

bool UiFont::Pack(const Platform::Glyph& glyph, GlyphRecord& record)
{
    // Set before any return, so a character without ink or room still takes up its width. One too
    // wide for the atlas does not count as missing, since emptying the atlas would not help it.
    record.advance = static_cast<int>(std::lround(glyph.advance));
    if (glyph.coverage.empty() || glyph.width + 2 * kGlyphGap > kAtlasSize.x)
        return true;

    // With the pen at 2040, a glyph 12 wide would need 2053 of 2048 texels, so it opens a new
    // shelf; below a first shelf 20 high that starts at y = 1 + 20 + 1 = 22.
    if (m_pen.x + glyph.width + kGlyphGap > kAtlasSize.x)
    {
        m_pen = {kGlyphGap, m_pen.y + m_shelfHeight + kGlyphGap};
        m_shelfHeight = 0;
    }
    const int rowsNeeded = m_pen.y + glyph.height + kGlyphGap;
    if (rowsNeeded > kAtlasSize.y)
        return false;

    // A low glyph after a tall one on the same shelf needs fewer rows, and must not shrink the
    // buffer.
    m_coverage.resize(std::max(m_coverage.size(), static_cast<std::size_t>(rowsNeeded * kAtlasSize.x)));
    for (int row = 0; row < glyph.height; ++row)
        std::copy_n(&glyph.coverage[row * glyph.width], glyph.width,
                    &m_coverage[(m_pen.y + row) * kAtlasSize.x + m_pen.x]);
    ++m_revision;

    record.texel = m_pen;
    record.size = {glyph.width, glyph.height};
    record.bearing = {glyph.left, glyph.top};
    m_pen.x += glyph.width + kGlyphGap;
    m_shelfHeight = std::max(m_shelfHeight, glyph.height);
    return true;
}

void BuildFontAtlas(UiFont& font, std::uint32_t dpi, const UiLabelTable& labels)
{
    font.Reset(dpi);
    for (char32_t character = U' '; character <= U'~'; ++character)
        font.Glyph(character);
    for (const std::u16string& label : labels.texts)
        font.AddCharacters(label);
}

char32_t NextCharacter(std::u16string_view text, std::size_t& index)
{
    constexpr char32_t kHighSurrogate = 0xD800;
    constexpr char32_t kLowSurrogate = 0xDC00;
    constexpr char32_t kPayload = 0x3FF;

    const char32_t first = text[index++];
    // The end of the text is tested before the next unit is read, so a trailing high surrogate is
    // returned as it is.
    if ((first & ~kPayload) != kHighSurrogate || index == text.size() || (text[index] & ~kPayload) != kLowSurrogate)
        return first;
    // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
    return 0x10000 + ((first & kPayload) << 10) + (text[index++] & kPayload);
}

} // namespace Ostrel
