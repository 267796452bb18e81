#pragma once

#include "Ostrel/ui/toolkit/UIElement.h"

namespace Ostrel::UI
{

/// A filled box.
class Rectangle : public UIElement
{
public:
    /// `roundness` is the corner radius as a fraction of half the shorter side.
    explicit Rectangle(const UIElement* parent, const Placement& placement = {}, float roundness = 0.0f)
        : UIElement(parent, placement), m_roundness(roundness)
    {
    }

    void Draw(const glm::vec4& color) const
    {
        if (color.a > 0.0f)
            Append(color).roundness = m_roundness;
    }

private:
    float m_roundness;
};

class Circle : public Rectangle
{
public:
    Circle(const UIElement* parent, const Placement& placement) : Rectangle(parent, placement, 1.0f) {}
};

class Gradient : public UIElement
{
public:
    using UIElement::UIElement;

    void Draw(const glm::vec4& bottom, const glm::vec4& top) const { Append(bottom).secondColor = top; }
};

/// A cell of an icon sheet.
class Icon : public UIElement
{
public:
    /// A `size` of 0 is that of the sheet's cells.
    Icon(const UIElement* parent, const Placement& placement, IconSheet sheet, float size = 0.0f)
        : UIElement(parent, placement), m_sheet(sheet), m_size(size)
    {
    }

    void Draw(std::string_view name, const glm::vec4& tint = glm::vec4(1.0f))
    {
        const auto number = static_cast<std::size_t>(m_sheet);
        const IconAtlas& atlas = GetSurface().atlases[number];
        const glm::vec2 size = m_size > 0.0f ? glm::vec2(m_size) : glm::vec2(atlas.cellSize);
        width = Pixels(size.x);
        height = Pixels(size.y);

        Qrx::InstanceVertexData& record = Append(tint);
        record.textureSelector = static_cast<float>(static_cast<std::size_t>(TextureSelector::FirstIconSheet) + number);
        record.textureRect = atlas.TextureRect(name);
    }

private:
    IconSheet m_sheet;
    float m_size;
};

/// An icon and its twin, named for the panels that they suit. Most icons suit both.
struct IconName
{
    constexpr IconName() = default;
    constexpr IconName(const char* both) : onBright(both), onDark(both) {}
    constexpr IconName(const char* bright, const char* dark) : onBright(bright), onDark(dark) {}

    std::string_view For(const Surface& surface) const { return surface.HasDarkPanels() ? onDark : onBright; }
    bool IsEmpty() const { return onBright.empty(); }

    std::string_view onBright;
    std::string_view onDark;
};

} // namespace Ostrel::UI
