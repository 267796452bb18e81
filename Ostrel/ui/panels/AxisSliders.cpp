/*
 * Draws one row per machine axis and turns dragging or typing into requested positions. In a frame
 * a row returns at most one request, and the panel gathers these by axis letter until Poll hands
 * them over and empties the map. Positions are held in millimetres or degrees; the unit factor is
 * applied to linear axes for display and divided out of what comes back. SetAxes has to come
 * before SetPositions, which fills the rows by index.
 */
#include "Ostrel/ui/panels/AxisSliders.h"

#include "Ostrel/ui/Format.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Ostrel::UI
{
namespace
{
constexpr float kFirstRow = 24.0f;
constexpr float kRowPitch = 36.0f;
constexpr float kLetterWidth = 18.0f;
constexpr float kLimitTextWidth = 52.0f;
constexpr double kFullTurn = 360.0;
constexpr double kLimitTolerance = 1e-4; // of the travel

bool IsLinear(AxisLetterCode letter)
{
    // Any other letter counts as rotary, and its values are not scaled by the length unit.
    return std::string_view("XYZUVW").find(AxisLetter(letter)) != std::string_view::npos;
}
} // namespace

bool HasRange(const AxisRange& axis)
{
    // The margin makes equal or reversed limits count as none, and keeps the divisor in Fraction
    // above zero.
    return axis.maximum > axis.minimum + 1e-7;
}

AxisSlider::AxisSlider(const UIElement* panel, float y, const AxisRange& axis)
    : UIElement(panel, At(kTopLeft, {8, -y}).Sized(OfWidth(1, -16), Pixels(30))), m_axis(axis),
      m_letter(this, At(kBottomLeft, {0, 2}), Alignment::Left, std::u16string(1, AxisLetter(axis.letter))),
      m_slider(this, At(kTopLeft, {kLetterWidth, 0}).Sized(OfWidth(1, -kLetterWidth), OfHeight(0.5f))),
      m_minText(this, At(kLeft, {kLetterWidth, 2}).Pivoted(kTopLeft)),
      m_maxText(this, At(kLeft, {0, 2}).Pivoted(kTopLeft), Alignment::Right),
      m_field(this,
              At(kLeft, {kLetterWidth + kLimitTextWidth, 2})
                  .Pivoted(kTopLeft)
                  .Sized(OfWidth(1, -kLetterWidth - 2.0f * kLimitTextWidth), Pixels(kLineHeight)),
              Alignment::Center)
{
    m_minText.maximumWidth = m_maxText.maximumWidth = kLimitTextWidth;
}

double AxisSlider::Fraction(double scale) const
{
    if (!std::isfinite(value))
        return 0.0;
    if (HasRange(m_axis))
        return (value - m_axis.minimum) / (m_axis.maximum - m_axis.minimum);
    // A rotary axis goes round. A linear one does not: its slider spans as many units from zero, and its dot stops at
    // an end, where the field shows how far beyond it the axis is and a drag moves it back from there.
    const double turns = value * scale / kFullTurn;
    // At scale 1 a rotary -90 gives -0.25 - (-1) = 0.75, while a linear 450 gives 1.25 and stops
    // at 1.
    return IsLinear(m_axis.letter) ? std::clamp(turns, 0.0, 1.0) : turns - std::floor(turns);
}

std::optional<double> AxisSlider::Draw(double unitFactor)
{
    const bool linear = IsLinear(m_axis.letter);
    const bool limited = HasRange(m_axis);
    const double scale = linear ? unitFactor : 1.0;
    const std::uint8_t decimals = linear ? LengthDecimals(unitFactor) : 1;
    const double minimum = m_axis.minimum;
    const double maximum = m_axis.maximum;
    std::optional<double> request;

    double fraction = Fraction(scale);
    // Judged before the clamp, which would hide that the axis is beyond a limit. The tolerance
    // keeps rounding at an end from lighting the slider.
    m_slider.SetHighlighted(fraction < -kLimitTolerance || fraction > 1.0 + kLimitTolerance);
    fraction = std::clamp(fraction, 0.0, 1.0);
    // With limits -100 and 300, a dot at 0.25 asks for 0. Without limits, at scale 0.5, the middle
    // asks for 0.5 * 360 / 0.5 = 360.
    if (m_slider.Draw(fraction))
        request = limited ? std::lerp(minimum, maximum, fraction) : fraction * kFullTurn / scale;

    m_letter.Draw(Theme().textSecondary);
    if (limited)
    {
        m_minText.SetText(FormatTrimmed(minimum * scale, decimals));
        m_maxText.SetText(FormatTrimmed(maximum * scale, decimals));
        m_minText.Draw(Theme().textSecondary);
        m_maxText.Draw(Theme().textSecondary);
    }

    // fmod keeps the sign, so a rotary axis without limits reads -90 at -450.
    const double shown = limited || linear ? value * scale : std::fmod(value, kFullTurn);
    // Comes after the slider, so a typed number wins over a drag in the same frame.
    if (const auto typed = m_field.Draw(FormatTrimmed(shown, decimals)))
        request = limited ? std::clamp(*typed / scale, minimum, maximum) : *typed / scale;

    if (request && m_axis.letter == AxisLetterCode::T)
        request = std::round(*request);
    // Kept so that the row shows the request from the next frame on, until SetPositions replaces
    // it.
    value = request.value_or(value);
    return request;
}

void AxisSliders::SetAxes(const std::vector<AxisRange>& axes)
{
    // A rebuild puts the values back to zero and drops requests not yet polled, so an unchanged
    // list leaves the rows alone.
    if (std::ranges::equal(m_rows, axes, {}, &AxisSlider::Axis))
        return;

    m_rows.clear();
    m_requests.clear();
    float y = kFirstRow;
    for (const AxisRange& axis : axes)
    {
        // The parts of a row are constructed with its address, and a deque does not move its
        // elements when it grows at the end.
        m_rows.emplace_back(this, y, axis);
        y += kRowPitch;
    }
    // Three axes give 24 + 3 * 36 + 3 = 135 pixels.
    height = Pixels(y + 3.0f);
}

void AxisSliders::SetPositions(const std::vector<double>& positions)
{
    if (positions.size() == m_rows.size())
        for (std::size_t i = 0; i < positions.size(); ++i)
            m_rows[i].value = positions[i];
}

void AxisSliders::Draw(double unitFactor)
{
    DrawFrame(LabelText(Label::AxisControl));
    for (AxisSlider& row : m_rows)
        if (const std::optional<double> request = row.Draw(unitFactor))
            m_requests[row.Axis().letter] = *request;
}

AxisValueMap AxisSliders::Poll()
{
    return std::exchange(m_requests, {});
}

} // namespace Ostrel::UI
