#pragma once

#include "Ostrel/ui/toolkit/Shapes.h"

namespace Ostrel::UI
{

/// A framed colour swatch; a press asks for the colour dialog.
class ColorPicker : public UIElement
{
public:
    explicit ColorPicker(const UIElement* parent) : UIElement(parent) {}

    /// True when the user pressed it.
    bool Draw(const Placement& placement, const glm::vec4& color)
    {
        Place(placement.Sized(Pixels(26), Pixels(26)));
        m_frame.Draw(Theme().text);
        m_swatch.Draw(color);
        return IsPressed();
    }

private:
    Rectangle m_frame{this};
    Rectangle m_swatch{this, At(kCenter).Sized(OfWidth(1, -2), OfHeight(1, -2))};
};

} // namespace Ostrel::UI
