/*
 * Provides a slider with optional steps, zoom and sections, and a two-sided slider whose resting
 * point is the middle. Both copy the caller's value in Draw, let the dot and the mouse handlers
 * change that copy, and write it back before painting. A dot knows only whether it is being
 * dragged; its owner turns the cursor into a value in OnDotMoved. A zoomed slider shows the window
 * of values that starts at m_windowStart and is 1 / m_zoom long, so places on screen and values
 * differ.
 */
#include "Ostrel/ui/toolkit/Slider.h"

#include "Ostrel/ui/Playback.h"

#include <algorithm>
#include <cmath>

namespace Ostrel::UI
{
namespace
{
constexpr float kDotSize = 8.0f;
constexpr float kGrabbedDotSize = 10.0f;
constexpr double kZoomPerNotch = 1.1;
constexpr double kMaximumZoom = 10000.0;
constexpr double kThicknessExponent = 0.15; // the bar thickens with this power of the zoom
constexpr double kValuePerNotch = 1.0 / 100.0;
constexpr double kDualValuePerNotch = 1.0 / 250.0;
constexpr float kPlaceTolerance = 1e-5f;
constexpr float kSectionAheadAlpha = 0.6f;

/// Where the cursor lies across an element: 0 at its left edge, 1 at its right.
double CursorAcross(const UIElement& element, const Surface& surface)
{
    const Rect rect = element.GetRect();
    // An element without width yields 0 instead of a division by zero.
    return rect.size.x > 0.0f ? (static_cast<double>(surface.Cursor().x) - rect.Left()) / rect.size.x : 0.0;
}
} // namespace

SliderDot::SliderDot(const UIElement* parent, SliderInterace& owner)
    : Circle(parent, At(kCenter).Sized(Pixels(kDotSize), Pixels(kDotSize))), m_owner(owner)
{
}

bool SliderDot::IsDragging() const
{
    return m_dragging && IsDown(Context().leftButton);
}

// The drag is decided at the press and then lasts until the button is up, even when the cursor
// leaves the dot.
void SliderDot::Follow()
{
    if (Context().leftButton == InputState::Pressed)
        m_dragging = IsHovered();
    else if (IsDragging())
        m_owner.OnDotMoved();
    else
        m_dragging = false;
}

void SliderDot::Draw(std::optional<float> place, const glm::vec4& color)
{
    visible = place.has_value();
    if (!visible)
        return;
    position.x = *place;
    width = height = Pixels(IsDragging() ? kGrabbedDotSize : kDotSize);
    Circle::Draw(color);
}

// The height in the given placement is ignored; the bar starts at its standard thickness.
SliderContent::SliderContent(const UIElement* parent, const Placement& placement, SliderInterace& owner)
    : UIElement(parent, placement.Sized(placement.width, Pixels(kThickness))), dot(this, owner)
{
}

void SliderContent::DrawTrack()
{
    m_track.Draw(highlighted ? WithAlpha(Theme().highlight, 0.3f) : Theme().sliderTrack);
}

void SliderContent::DrawFill(float from, float to)
{
    m_fill.position.x = from;
    m_fill.width = OfWidth(to - from);
    m_fill.Draw(highlighted ? WithAlpha(Theme().highlight, 1.0f) : Theme().sliderFill);
}

void SliderContent::DrawDot(std::optional<float> place)
{
    dot.Draw(place, highlighted ? WithAlpha(Theme().highlight, 1.0f) : Theme().sliderDot);
}

Slider::Slider(const UIElement* parent, const Placement& placement)
    : UIElement(parent, placement), m_content(this, At(kLeft), *this)
{
}

// The ends are expected in rising order and are scaled by the last one: 2, 5 and 10 become 0.2,
// 0.5 and 1. Without a positive last end there are no sections. Colours are kept only for two or
// more sections with one colour each; otherwise Draw falls back to the plain bar with marks.
void Slider::SetSections(const std::vector<double>& ends, std::vector<std::uint8_t> colorIndices)
{
    m_sectionEnds.clear();
    if (!ends.empty() && ends.back() > 0.0)
        for (const double end : ends)
            m_sectionEnds.push_back(end / ends.back());

    const bool colored = m_sectionEnds.size() > 1 && colorIndices.size() == m_sectionEnds.size();
    m_sectionColorIndices = colored ? std::move(colorIndices) : std::vector<std::uint8_t>();
}

void Slider::SetValue(double value)
{
    value = std::clamp(value, 0.0, 1.0);
    // With 4 steps, 0.6 becomes 2.4, rounds to 2 and gives 0.5.
    m_value = steps > 0 ? std::round(value * steps) / steps : value;
}

void Slider::OnPressInside()
{
    OnDotMoved();
    m_content.dot.Grab();
}

void Slider::OnDotMoved()
{
    // At zoom 4 with the window starting at 0.5, a cursor in the middle gives 0.5 + 0.5 / 4 =
    // 0.625.
    SetValue(m_windowStart + CursorAcross(*this, GetSurface()) / m_zoom);
}

void Slider::OnWheelInside(double delta)
{
    if (!zoomable)
    {
        SetValue(m_value + delta * (steps > 0 ? 1.0 / steps : kValuePerNotch));
        return;
    }

    // The value keeps its place on screen, as far as the window can while it stays within 0 to 1.
    const double place = (m_value - m_windowStart) * m_zoom;
    m_zoom = std::clamp(m_zoom * std::pow(kZoomPerNotch, delta), 1.0, kMaximumZoom);
    // From zoom 1 with the value at 0.5, one notch gives zoom 1.1 and a start of 0.5 - 0.5 / 1.1,
    // about 0.045, so the value stays in the middle. The upper limit keeps the window's end at or
    // below 1.
    m_windowStart = std::clamp(m_value - place / m_zoom, 0.0, 1.0 - 1.0 / m_zoom);
    // At the largest zoom the bar is about four times as thick, as 10000 to the power 0.15 is
    // 3.98.
    m_content.height = Pixels(SliderContent::kThickness * static_cast<float>(std::pow(m_zoom, kThicknessExponent)));
}

bool Slider::Draw(double& value)
{
    m_value = value;
    // Follow comes before Update: at a press it judges by the dot's old place, and a press
    // elsewhere on the slider, delivered by Update, then grabs the dot after all.
    m_content.dot.Follow();
    Update();
    const bool changed = m_value != value;
    value = m_value;

    const float place = PlaceOf(m_value);
    if (sectionsVisible && !m_sectionColorIndices.empty())
    {
        DrawColoredSections();
    }
    else
    {
        m_content.DrawTrack();
        if (sectionsVisible)
            DrawSectionMarks();
        m_content.DrawFill(0.0f, std::clamp(place, 0.0f, 1.0f));
    }
    // Rounding may put a value at the window's edge just outside it; the tolerance keeps its dot
    // from vanishing.
    const bool inView = place >= -kPlaceTolerance && place <= 1.0f + kPlaceTolerance;
    m_content.DrawDot(inView ? std::optional(place) : std::nullopt);
    return changed;
}

void Slider::DrawSectionMarks()
{
    for (const double end : m_sectionEnds)
    {
        const float place = PlaceOf(end);
        // The last section's end is the end of the bar and gets no mark.
        if (end >= 1.0 || place <= 0.0f || place >= 1.0f)
            continue;
        m_section.Place(At({place, 0.5f}).Sized(Pixels(2), Pixels(2.0f * m_content.height.size)));
        m_section.Draw(WithAlpha(Theme().sliderMark, 1.0f));
    }
}

void Slider::DrawColoredSections()
{
    // The mean of the present and the standard thickness, so coloured sections thicken half as
    // much with the zoom as the plain bar does.
    const float unit = (m_content.height.size + SliderContent::kThickness) / 2.0f;
    const auto drawStretch = [&](float from, float to, float thickness, const glm::vec4& color)
    {
        if (to <= from)
            return;
        m_section.Place(At({from, 0.5f}).Pivoted(kLeft).Sized(OfWidth(to - from, 0.5f), Pixels(thickness)));
        m_section.Draw(color);
    };

    float start = 0.0f;
    for (std::size_t i = 0; i < m_sectionEnds.size(); ++i)
    {
        // Clamping to the previous end makes sections outside the window empty, and drawStretch
        // drops those. Unzoomed, with ends 0.4 and 1 and a value of 0.7, the second section is
        // played from 0.4 to 0.7 and ahead from there to 1.
        const float end = std::clamp(PlaceOf(m_sectionEnds[i]), start, 1.0f);
        const float played = std::clamp(PlaceOf(m_value), start, end);
        const glm::vec3 color = Theme().stockColors[m_sectionColorIndices[i] % ColorTheme::kStockColorCount];
        drawStretch(played, end, 2.0f * unit, WithAlpha(color, kSectionAheadAlpha));
        drawStretch(start, played, 3.0f * unit, WithAlpha(color, 1.0f));
        start = end;
    }
}

// Each half is one pixel short of half the width, which leaves a gap of two pixels in the middle.
DualSlider::DualSlider(const UIElement* parent, const Placement& placement)
    : UIElement(parent, placement), m_left(this, At(kLeft).Sized(OfWidth(0.5f, -1), {}), *this),
      m_right(this, At(kRight).Sized(OfWidth(0.5f, -1), {}), *this)
{
}

// The value moves first, because it decides which half's dot is grabbed.
void DualSlider::OnPressInside()
{
    OnDotMoved();
    (m_value > 0.5 ? m_right : m_left).dot.Grab();
}

void DualSlider::OnDotMoved()
{
    m_value = SnapToCenter(std::clamp(CursorAcross(*this, GetSurface()), 0.0, 1.0));
}

void DualSlider::OnWheelInside(double delta)
{
    // The wheel does not pass through SnapToCenter as a drag does, so it can set values close to
    // the middle.
    m_value = std::clamp(m_value + delta * kDualValuePerNotch, 0.0, 1.0);
}

void DualSlider::Draw(double& value)
{
    m_value = value;
    // Both dots follow, also the hidden one, so a drag that crosses the middle carries on in the
    // other half.
    m_left.dot.Follow();
    m_right.dot.Follow();
    Update();
    value = m_value;

    const bool forwards = m_value > 0.5;
    // Each half spans its own 0 to 1: a value of 0.75 lies at 0.5 of the right half, and 0.25 at
    // 0.5 of the left. Exactly 0.5 belongs to the left half, at its inner end with an empty fill.
    const auto place = static_cast<float>(forwards ? 2.0 * m_value - 1.0 : 2.0 * m_value);
    m_left.DrawTrack();
    m_right.DrawTrack();
    if (forwards)
        m_right.DrawFill(0.0f, place);
    else
        m_left.DrawFill(place, 1.0f);
    m_left.DrawDot(forwards ? std::nullopt : std::optional(place));
    m_right.DrawDot(forwards ? std::optional(place) : std::nullopt);
}

} // namespace Ostrel::UI
