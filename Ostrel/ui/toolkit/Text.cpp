/*
 * Turns a UTF-16 string into one textured record per inked glyph. Drawing, measuring and caret
 * placement each lay the string out anew through Layout, so they agree on how it was shortened.
 * Positions stay whole device pixels until they are divided by the window size at the end.
 */
#include "Ostrel/ui/toolkit/Text.h"

#include <glm/common.hpp>

#include <cmath>

namespace Ostrel::UI
{
namespace
{
constexpr float kTightestSpacing = 0.87f;
constexpr char32_t kEllipsis = U'\u2026';
} // namespace

Text::Line Text::Layout() const
{
    Line line;
    line.letters.reserve(m_text.size());
    for (std::size_t index = 0; index < m_text.size();)
    {
        // Later lookups may add glyphs, but the font's map keeps its records in place, so the
        // pointer holds until the font is reset.
        const GlyphRecord& glyph = GetSurface().font.Glyph(NextCharacter(m_text, index));
        line.letters.push_back({&glyph, line.width, index});
        line.width += glyph.advance;
    }

    const int room = static_cast<int>(maximumWidth * Context().dpiScale.x);
    if (room > 0 && line.width > room)
        Shorten(line, room);
    return line;
}

void Text::Shorten(Line& line, int room) const
{
    const float spacing = static_cast<float>(room) / static_cast<float>(line.width);
    // Only the pen positions are scaled, not the glyphs. A line of 100 in a room of 90 gives 0.9,
    // and a letter at 50 moves to 45; a room of 80 gives 0.8, which is too tight, and the line is
    // cut.
    if (spacing >= kTightestSpacing)
    {
        for (Letter& letter : line.letters)
            letter.x = static_cast<int>(std::lround(static_cast<float>(letter.x) * spacing));
        line.width = room;
        return;
    }

    const GlyphRecord& ellipsis = GetSurface().font.Glyph(kEllipsis);
    // The last letter's x becomes the new width, so the ellipsis starts where that letter stood.
    // If even the ellipsis is too wide, it still remains alone.
    while (!line.letters.empty() && line.width + ellipsis.advance > room)
    {
        line.width = line.letters.back().x;
        line.letters.pop_back();
    }
    line.letters.push_back({&ellipsis, line.width, m_text.size()});
    line.width += ellipsis.advance;
}

glm::ivec2 Text::Origin(const Line& line) const
{
    const Rect rect = GetRect();
    const float factor = alignment == Alignment::Left ? 0.0f : alignment == Alignment::Center ? 0.5f : 1.0f;
    const glm::vec2 anchor = glm::vec2(rect.Left() + rect.size.x * factor, rect.Top()) * Context().windowSize;
    return glm::round(anchor - glm::vec2(std::round(static_cast<float>(line.width) * factor), 0.0f));
}

float Text::Width() const
{
    return static_cast<float>(Layout().width) / Context().dpiScale.x;
}

void Text::Draw(const glm::vec4& color) const
{
    const Line line = Layout();
    const glm::ivec2 origin = Origin(line);
    const glm::vec2 window = Context().windowSize;
    const glm::vec2 atlas = UiFont::kAtlasSize;
    for (const Letter& letter : line.letters)
    {
        const GlyphRecord& glyph = *letter.glyph;
        if (glyph.size.x == 0)
            continue;
        // y grows upwards here while the bearing counts down from the top: a bearing of 3 and a
        // height of 10 put the lower corner 13 below the origin.
        const glm::ivec2 corner = origin + glm::ivec2(letter.x + glyph.bearing.x, -glyph.bearing.y - glyph.size.y);
        Qrx::InstanceVertexData& record = GetSurface().instances.emplace_back();
        record.position = glm::vec2(corner) / window;
        record.size = glm::vec2(glyph.size) / window;
        record.color = record.secondColor = color;
        record.textureSelector = static_cast<float>(TextureSelector::Font);
        record.textureRect = {glm::vec2(glyph.texel) / atlas, glm::vec2(glyph.texel + glyph.size) / atlas};
    }
}

std::vector<float> Text::CaretPositions() const
{
    const Line line = Layout();
    const int start = Origin(line).x;
    const auto normalised = [&](int x) { return static_cast<float>(start + x) / Context().windowSize.x; };

    std::vector<float> positions;
    // Both halves of a surrogate pair get the x of their letter, and the code units that were cut
    // get that of the ellipsis.
    for (const Letter& letter : line.letters)
        positions.resize(letter.endIndex, normalised(letter.x));
    positions.push_back(normalised(line.width));
    return positions;
}

} // namespace Ostrel::UI
