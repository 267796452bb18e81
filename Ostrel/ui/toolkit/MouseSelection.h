#pragma once

#include "Ostrel/ui/Requests.h"
#include "Ostrel/ui/toolkit/Shapes.h"

namespace Ostrel::UI
{

/// The rubber band that the left button drags over the window.
class MouseSelection : public UIElement
{
public:
    using UIElement::UIElement;

    /// Returns the band in the frame in which it is let go.
    std::optional<SelectionRectangle> Draw();
    void Cancel() { m_active = false; }

private:
    void OnPressInside() override;
    void OnDrag() override;

    Rectangle m_band{this};
    glm::vec2 m_start{0.0f};
    glm::vec2 m_end{0.0f};
    bool m_active = false;
};

} // namespace Ostrel::UI
