#pragma once

#include "Ostrel/ui/toolkit/Shapes.h"

#include <optional>

namespace Ostrel::UI
{

/// How a dot reports to the slider that owns it.
class SliderInterace
{
public:
    /// The cursor asks for a new value.
    virtual void OnDotMoved() = 0;

protected:
    ~SliderInterace() = default;
};

/// The circle that is grabbed; it stays grabbed until the button is released, wherever the cursor goes.
class SliderDot : public Circle
{
public:
    SliderDot(const UIElement* parent, SliderInterace& owner);

    void Grab() { m_dragging = true; }
    /// False as soon as the button is up, even if the release came while the slider was not drawn.
    bool IsDragging() const;

    /// Takes a press on the dot, and while it is grabbed asks the owner to move it.
    void Follow();
    /// At `place`, 0 to 1 of its parent. Without a place the dot is hidden, but may still be dragged.
    void Draw(std::optional<float> place, const glm::vec4& color);

private:
    SliderInterace& m_owner;
    bool m_dragging = false;
};

/// Track, fill and dot: a thin bar across the middle of a slider.
class SliderContent : public UIElement
{
public:
    static constexpr float kThickness = 2.0f; ///< Pixels.

    SliderContent(const UIElement* parent, const Placement& placement, SliderInterace& owner);

    void DrawTrack();
    /// Between two places, 0 to 1.
    void DrawFill(float from, float to);
    void DrawDot(std::optional<float> place);

    SliderDot dot;
    bool highlighted = false; ///< Draws in the theme's alert colour.

private:
    Rectangle m_track{this, {}, 1.0f};
    Rectangle m_fill{this, {}, 1.0f};
};

/// A value from 0 to 1. A press anywhere on it jumps there and grabs the dot; the wheel zooms in on the value.
class Slider : public UIElement, private SliderInterace
{
public:
    Slider(const UIElement* parent, const Placement& placement);

    /// `ends` are cumulative, in any unit. With a palette index for each of two or more sections, they are drawn as
    /// coloured stretches; otherwise their boundaries are marked.
    void SetSections(const std::vector<double>& ends, std::vector<std::uint8_t> colorIndices);

    void SetHighlighted(bool highlighted) { m_content.highlighted = highlighted; }
    bool IsDragging() const { return m_content.dot.IsDragging(); }

    /// Shows `value`, and returns true when the user changed it.
    bool Draw(double& value);

    int steps = 0; ///< 0 is continuous.
    bool zoomable = true;
    bool sectionsVisible = true;

private:
    void OnPressInside() override;
    void OnWheelInside(double delta) override;
    void OnDotMoved() override;

    void SetValue(double value);
    /// Where a value lies in the zoomed window: 0 to 1 when it is in view.
    float PlaceOf(double value) const { return static_cast<float>((value - m_windowStart) * m_zoom); }
    void DrawSectionMarks();
    void DrawColoredSections();

    SliderContent m_content;
    Rectangle m_section{this};
    std::vector<double> m_sectionEnds;
    std::vector<std::uint8_t> m_sectionColorIndices; ///< Empty unless the sections are coloured.
    double m_value = 0.0;
    double m_zoom = 1.0;
    double m_windowStart = 0.0; ///< The value at the left edge.
};

/// A slider whose middle, 0.5, is zero. A press jumps there and grabs the dot.
class DualSlider : public UIElement, private SliderInterace
{
public:
    DualSlider(const UIElement* parent, const Placement& placement);

    bool IsDragging() const { return m_left.dot.IsDragging() || m_right.dot.IsDragging(); }
    void Draw(double& value);

private:
    void OnPressInside() override;
    void OnWheelInside(double delta) override;
    void OnDotMoved() override;

    SliderContent m_left;
    SliderContent m_right;
    double m_value = 0.5;
};

} // namespace Ostrel::UI
