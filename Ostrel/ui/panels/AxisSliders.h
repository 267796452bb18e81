#pragma once

#include "Ostrel/kinematics/AxisCodes.h"
#include "Ostrel/ui/toolkit/InputField.h"
#include "Ostrel/ui/toolkit/Panel.h"
#include "Ostrel/ui/toolkit/Slider.h"

#include <deque>

namespace Ostrel::UI
{

/// Whether the axis has travel limits.
bool HasRange(const AxisRange& axis);

/// One machine axis: a jog slider between its limits, and its position as a number to type over.
class AxisSlider : public UIElement
{
public:
    AxisSlider(const UIElement* panel, float y, const AxisRange& axis);

    const AxisRange& Axis() const { return m_axis; }

    /// Returns the position that the user asks for in this frame.
    std::optional<double> Draw(double unitFactor);

    double value = 0.0; ///< Millimetres or degrees.

private:
    /// 0 to 1 between the limits, and beyond that outside them. Without limits a rotary axis goes round in 360 units,
    /// and a linear one is held to its first 360.
    double Fraction(double scale) const;

    AxisRange m_axis;
    Text m_letter;
    Slider m_slider;
    Text m_minText;
    Text m_maxText;
    InputField m_field;
};

/// The panel in which the user moves the machine's axes by hand.
class AxisSliders : public Panel
{
public:
    explicit AxisSliders(const UIElement* window) : Panel(window, 0.0f, kRoundness) {}

    void SetAxes(const std::vector<AxisRange>& axes);
    /// Passed over unless there is one for each axis.
    void SetPositions(const std::vector<double>& positions);
    bool HasRows() const { return !m_rows.empty(); }

    void Draw(double unitFactor);
    AxisValueMap Poll();

private:
    std::deque<AxisSlider> m_rows;
    AxisValueMap m_requests;
};

} // namespace Ostrel::UI
