#pragma once

#include "Ostrel/ui/toolkit/Surface.h"

namespace Ostrel::UI
{

/// Which texture a record shows. Twin of the selectors in uielem.frag.
enum class TextureSelector
{
    None = 0,
    Font = 2,
    FirstIconSheet = 3,
};

/// A rectangle of the interface, placed relative to its parent. Children point at their parents, so elements are
/// neither copied nor moved.
///
/// Events are not consumed: every element that handles input in a pass sees the same ones.
class UIElement : public Placement
{
public:
    /// An element of the window itself.
    explicit UIElement(Surface& surface, const Placement& placement = {}) : Placement(placement), m_surface(surface) {}
    explicit UIElement(const UIElement* parent, const Placement& placement = {})
        : Placement(placement), m_surface(parent->m_surface), m_parent(parent)
    {
    }
    UIElement(const UIElement&) = delete;
    UIElement& operator=(const UIElement&) = delete;
    virtual ~UIElement() = default;

    void Place(const Placement& placement) { static_cast<Placement&>(*this) = placement; }

    /// In normalised coordinates, snapped to the pixel grid.
    Rect GetRect() const;
    /// In pixels at 96 DPI.
    glm::vec2 GetPixelSize() const { return GetRect().size / m_surface.PixelSize(); }
    bool Contains(glm::vec2 point) const { return visible && GetRect().Contains(point); }

    bool IsHovered() const { return !m_surface.cursorCovered && Contains(m_surface.Cursor()); }
    /// The left button went down on the element in this frame.
    bool IsPressed() const { return m_surface.context.leftButton == InputState::Pressed && IsHovered(); }

    /// Hands this frame's mouse events to the handlers.
    void Update();

    bool visible = true; ///< A hidden element is not hit.

protected:
    // The plain handlers run wherever the cursor is, then the "inside" ones if it is on the element.
    virtual void OnPress() {}
    virtual void OnPressInside() {}
    virtual void OnDrag() {}
    virtual void OnRelease() {}
    virtual void OnWheelInside(double /*delta*/) {}

    Surface& GetSurface() const { return m_surface; }
    UIContext& Context() const { return m_surface.context; }
    const ColorTheme& Theme() const { return m_surface.theme; }
    const std::u16string& LabelText(Label label) const { return Context().labels[label]; }

    /// Keeps the mouse from the scene while it is on this element, for the current pass.
    void ClaimMouse() const { m_surface.interactiveAreas.push_back(GetRect()); }

    /// Appends a record of the element's rectangle in one colour, for the caller to complete.
    Qrx::InstanceVertexData& Append(const glm::vec4& color) const;

private:
    Surface& m_surface;
    const UIElement* m_parent = nullptr;
};

inline glm::vec4 WithAlpha(const glm::vec3& color, float alpha)
{
    return {color, alpha};
}

inline glm::vec4 Faded(const glm::vec4& color, float opacity)
{
    return WithAlpha(color, color.a * opacity);
}

} // namespace Ostrel::UI
