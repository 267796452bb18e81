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
    m_face = Platform::Font::OpenInterfaceFont(static_cast<float>(dpi) * kFontPoints / kPointsPerInch);
    m_glyphs.clear();
    m_coverage.clear();
    m_pen = glm::ivec2(kGlyphGap);
    m_shelfHeight = 0;
    m_dpi = dpi;
    m_full = false;
    ++m_revision;
}

void UiFont::AddCharacters(std::u16string_view text)
{
    for (std::size_t index = 0; index < text.size();)
        Glyph(NextCharacter(text, index));
}

const GlyphRecord& UiFont::Glyph(char32_t character)
{
    character = std::max(character, U' ');
    const auto [entry, added] = m_glyphs.try_emplace(character);
    if (added && m_face)
        entry->second = Pack(m_face->Rasterize(character));
    return entry->second;
}

GlyphRecord UiFont::Pack(const Platform::Glyph& glyph)
{
    GlyphRecord record;
    record.advance = static_cast<int>(std::lround(glyph.advance));
    if (glyph.coverage.empty() || glyph.width + 2 * kGlyphGap > kAtlasSize.x)
        return record;

    if (m_pen.x + glyph.width + kGlyphGap > kAtlasSize.x)
    {
        m_pen = {kGlyphGap, m_pen.y + m_shelfHeight + kGlyphGap};
        m_shelfHeight = 0;
    }
    const int rowsNeeded = m_pen.y + glyph.height + kGlyphGap;
    if (rowsNeeded > kAtlasSize.y)
    {
        m_full = true;
        return record;
    }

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
    return record;
}

void BuildFontAtlas(UiFont& font, std::uint32_t dpi, const UiLabelTable& labels)
{
    // After an overflow only what is really drawn comes back, so the same overflow cannot repeat in every frame.
    const bool overflowed = font.IsFull();
    font.Reset(dpi);
    if (overflowed)
        return;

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
    if ((first & ~kPayload) != kHighSurrogate || index == text.size() || (text[index] & ~kPayload) != kLowSurrogate)
        return first;
    return 0x10000 + ((first & kPayload) << 10) + (text[index++] & kPayload);
}

} // namespace Ostrel
