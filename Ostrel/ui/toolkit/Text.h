#pragma once

#include "Ostrel/ui/toolkit/UIElement.h"

#include <string>

namespace Ostrel::UI
{

inline constexpr float kLineHeight = 17.0f; ///< Pixels.

enum class Alignment
{
    Left,
    Center,
    Right,
};

/// One line of text, hanging from the top edge of its rectangle. It is laid out when it is drawn or measured, in whole
/// device pixels, so that glyphs are never resampled.
class Text : public UIElement
{
public:
    Text(const UIElement* parent, const Placement& placement, Alignment alignment = Alignment::Left,
         std::u16string_view text = {})
        : UIElement(parent, placement), alignment(alignment), m_text(text)
    {
    }

    void SetText(std::u16string_view text) { m_text = text; }
    const std::u16string& GetText() const { return m_text; }

    /// As it will be drawn, in pixels at 96 DPI.
    float Width() const;

    void Draw(const glm::vec4& color) const;

    Alignment alignment;

    /// Pixels; 0 for none. A text that is a little too long is set tighter; a longer one ends in an ellipsis.
    float maximumWidth = 0.0f;

protected:
    /// The normalised x at which each code unit starts, and then the end of the text.
    std::vector<float> CaretPositions() const;

private:
    struct Letter
    {
        const GlyphRecord* glyph;
        int x;
        std::size_t endIndex; ///< The code unit after its character.
    };

    struct Line
    {
        std::vector<Letter> letters;
        int width = 0;
    };

    Line Layout() const;
    void Shorten(Line& line, int room) const;
    /// The device pixel at which the line starts.
    glm::ivec2 Origin(const Line& line) const;

    std::u16string m_text;
};

} // namespace Ostrel::UI
