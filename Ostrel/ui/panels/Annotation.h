#pragma once

#include "Ostrel/ui/toolkit/Shapes.h"
#include "Ostrel/ui/toolkit/Text.h"

namespace Ostrel::UI
{

/// One line of text above the cursor: to its right, or to its left where the window ends.
class Annotation : public UIElement
{
public:
    using UIElement::UIElement;

    void SetText(std::u16string_view text) { m_text.SetText(text); }

    void Draw()
    {
        if (m_text.GetText().empty())
            return;
        const float pixelWidth = m_text.Width() + 16.0f;
        const glm::vec2 cursor = GetSurface().Cursor();
        const bool fitsRight = cursor.x + (pixelWidth + 4.0f) * GetSurface().PixelSize().x <= 1.0f;
        Place(At(cursor, {fitsRight ? 6 : -6, 6})
                  .Pivoted({fitsRight ? 0.0f : 1.0f, 0.0f})
                  .Sized(Pixels(pixelWidth), Pixels(28)));
        m_background.Draw(Theme().popupBackground);
        m_text.Draw(Theme().text);
    }

private:
    Rectangle m_background{this, {}, 0.2f};
    Text m_text{this, At(kTopLeft, {8, -5})};
};

} // namespace Ostrel::UI
