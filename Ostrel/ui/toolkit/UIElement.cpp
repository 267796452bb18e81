/*
 * Works out where an element lies, hands it the mouse events and appends its rectangle for
 * drawing. GetRect climbs through the parents at each call and stores nothing, so a changed
 * placement or window size takes effect at once, also for hit tests.
 */
#include "Ostrel/ui/toolkit/UIElement.h"

#include <glm/common.hpp>

namespace Ostrel::UI
{
namespace
{
/// Device pixels of an extent, in a parent of `parent` device pixels.
float Measure(const Extent& extent, glm::vec2 parent, float scale)
{
    // Half the width of a 200-pixel parent plus 4 extra pixels at scale 1.5 is 100 + 6 = 106.
    const float unit = extent.mode == SizeMode::ParentWidth    ? parent.x
                       : extent.mode == SizeMode::ParentHeight ? parent.y
                                                               : scale;
    return extent.size * unit + extent.extraPixels * scale;
}
} // namespace

Rect UIElement::GetRect() const
{
    const glm::vec2 window = Context().windowSize;
    const glm::vec2 scale = Context().dpiScale;
    const Rect parent = m_parent ? m_parent->GetRect() : Rect();
    const glm::vec2 parentSize = glm::round(parent.size * window);

    const glm::vec2 anchor = glm::round(parent.origin * window) + parentSize * position + pixelOffset * scale;
    const glm::vec2 size(Measure(width, parentSize, scale.x), Measure(height, parentSize, scale.y));
    // The size is rounded apart from the origin, so an element does not gain or lose a pixel as it
    // moves.
    return {glm::round(anchor - size * pivot) / window, glm::round(size) / window};
}

void UIElement::Update()
{
    // Settled before the handlers run, so one that moves or hides the element does not change
    // which others are called.
    const bool inside = IsHovered();
    switch (Context().leftButton)
    {
    case InputState::Pressed:
        OnPress();
        if (inside)
            OnPressInside();
        break;
    case InputState::Held: OnDrag(); break;
    case InputState::Released: OnRelease(); break;
    case InputState::Up: break;
    }
    if (inside && Context().wheelDelta != 0.0)
        OnWheelInside(Context().wheelDelta);
}

Qrx::InstanceVertexData& UIElement::Append(const glm::vec4& color) const
{
    const Rect rect = GetRect();
    Qrx::InstanceVertexData& record = m_surface.instances.emplace_back();
    record.position = rect.origin;
    record.size = rect.size;
    record.color = record.secondColor = color;
    return record;
}

} // namespace Ostrel::UI
