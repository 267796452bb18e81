#pragma once

#include "Platform/Font.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Ostrel
{
struct UiLabelTable;

/// One character of the atlas, in device pixels.
struct GlyphRecord
{
    glm::ivec2 texel{0};   ///< Top-left corner in the atlas.
    glm::ivec2 size{0};    ///< Zero for a character without ink.
    glm::ivec2 bearing{0}; ///< From the pen, at the top of the line, right and down to the ink.
    int advance = 0;
};

/// The glyph atlas of the interface font. A character is rasterised when it is first asked for, and glyphs never move
/// until the next `Reset`, so any text can be drawn at once.
class UiFont
{
public:
    static constexpr glm::ivec2 kAtlasSize{2048, 1024};

    /// Empties the atlas and opens the font at its size for `dpi`.
    void Reset(std::uint32_t dpi);
    void AddCharacters(std::u16string_view text);

    /// Every character has a record; control characters have that of the space.
    const GlyphRecord& Glyph(char32_t character);

    /// 0 before the first `Reset`.
    std::uint32_t Dpi() const { return m_dpi; }
    /// A glyph found no room and has no ink: the owner should start afresh.
    bool IsFull() const { return m_full; }
    /// Keeps the atlas as it is: the glyphs that found no room stay without ink, and only those asked for later count.
    void AcceptOverflow() { m_full = false; }

    /// The rows in use, top row first, one byte a texel.
    const std::vector<std::uint8_t>& Coverage() const { return m_coverage; }
    /// Grows whenever `Coverage` changes.
    std::uint64_t Revision() const { return m_revision; }

private:
    GlyphRecord Pack(const Platform::Glyph& glyph);

    std::unique_ptr<Platform::Font> m_face;
    std::unordered_map<char32_t, GlyphRecord> m_glyphs;
    std::vector<std::uint8_t> m_coverage;
    glm::ivec2 m_pen{0};
    int m_shelfHeight = 0;
    std::uint32_t m_dpi = 0;
    std::uint64_t m_revision = 0;
    bool m_full = false;
};

/// Builds the atlas afresh with printable ASCII and every character of the labels.
void BuildFontAtlas(UiFont& font, std::uint32_t dpi, const UiLabelTable& labels);

/// The character that starts at `index`, which is moved past it. Half a surrogate pair stands for itself.
char32_t NextCharacter(std::u16string_view text, std::size_t& index);

} // namespace Ostrel
