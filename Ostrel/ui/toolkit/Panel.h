#pragma once

#include "Ostrel/ui/toolkit/Buttons.h"

namespace Ostrel::UI
{

/// A box with a title that hangs in the right-hand column and takes the mouse.
class Panel : public UIElement
{
public:
    static constexpr float kWidth = 212.0f; ///< Pixels.
    static constexpr float kRoundness = 0.06f;

protected:
    Panel(const UIElement* window, float pixelHeight, float roundness)
        : UIElement(window, At(kTopRight, {-6, -5}).Sized(Pixels(kWidth), Pixels(pixelHeight))),
          m_background(this, {}, roundness)
    {
    }

    void DrawFrame(std::u16string_view title)
    {
        constexpr float kTitleMargins = 32.0f; // leaves room for the close button
        ClaimMouse();
        m_background.Draw(Theme().popupBackground);
        m_title.SetText(title);
        m_title.maximumWidth = GetPixelSize().x - kTitleMargins;
        m_title.Draw(Theme().text);
    }

    /// True when the user pressed it.
    bool DrawCloseButton() { return m_close.Draw("close-ctrl-bright"); }

private:
    Rectangle m_background;
    Text m_title{this, At(kTopLeft, {8, -5})};
    ControlButton m_close{this, At(kTopRight, {-6, -6})};
};

/// The place of a check box whose top edge is `y` pixels from the top of its panel; `x` and `share` are its middle and
/// its width as fractions of the panel's.
inline Placement CheckBoxPlace(float x, float y, float share)
{
    return At({x, 1.0f}, {0.0f, y}).Pivoted(kTop).Sized(OfWidth(share), Pixels(42));
}

/// A line across a panel, `y` pixels from its top.
inline Placement SeparatorPlace(float y)
{
    return At(kTop, {0.0f, y}).Sized(OfWidth(), Pixels(1));
}

} // namespace Ostrel::UI
