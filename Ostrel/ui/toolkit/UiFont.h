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
/// within a pass of drawing, so any text can be drawn at once.
///
/// A character that finds no room is drawn without ink. Between passes the atlas makes room: when the last pass
/// asked for a character that found none, and the atlas holds characters that the last pass did not draw, it is
/// emptied and filled with what that pass drew. An atlas that holds nothing but what the last pass drew stays as it
/// is, since emptying it would free no room; so an atlas that one pass overflows is not built again in every pass.
class UiFont
{
public:
    static constexpr glm::ivec2 kAtlasSize{2048, 1024};

    /// Empties the atlas and opens the font at its size for `dpi`.
    void Reset(std::uint32_t dpi);
    void AddCharacters(std::u16string_view text);

    /// Every character has a record; control characters have that of the space.
    const GlyphRecord& Glyph(char32_t character);

    /// Ends one pass of drawing and begins the next, making room as above.
    void BeginPass();

    /// 0 before the first `Reset`.
    std::uint32_t Dpi() const { return m_dpi; }
    /// Some character asked for since the last `Reset` found no room, and is drawn without ink.
    bool IsFull() const { return m_missing > 0; }

    /// The rows in use, top row first, one byte a texel.
    const std::vector<std::uint8_t>& Coverage() const { return m_coverage; }
    /// Grows whenever `Coverage` changes.
    std::uint64_t Revision() const { return m_revision; }

private:
    struct Entry
    {
        GlyphRecord record;
        std::uint64_t lastPass = 0; ///< The pass that last asked for it.
        bool missing = false;       ///< It has ink but found no room.
    };

    Entry& Find(char32_t character, std::uint64_t pass);
    bool Pack(const Platform::Glyph& glyph, GlyphRecord& record);
    /// Whether the atlas holds ink that the pass did not ask for.
    bool HoldsOtherThan(std::uint64_t pass) const;

    std::unique_ptr<Platform::Font> m_face;
    std::unordered_map<char32_t, Entry> m_glyphs;
    std::vector<std::uint8_t> m_coverage;
    glm::ivec2 m_pen{0};
    int m_shelfHeight = 0;
    std::uint32_t m_dpi = 0;
    std::uint64_t m_revision = 0;
    std::uint64_t m_pass = 0;
    std::size_t m_missing = 0;
};

/// Builds the atlas afresh with printable ASCII and every character of the labels.
void BuildFontAtlas(UiFont& font, std::uint32_t dpi, const UiLabelTable& labels);

/// The character that starts at `index`, which is moved past it. Half a surrogate pair stands for itself.
char32_t NextCharacter(std::u16string_view text, std::size_t& index);

} // namespace Ostrel
