/*
 * Draws the buttons and reports presses. The toggle, check and radio buttons apply a press to the
 * caller's value before painting, so it shows in the same pass; the icon-only and bordered buttons
 * just report it. `TextButton` supplies the common face: `SetText` splits the label, `Layout`
 * places the lines and the icon, and `DrawFace` paints them.
 */
#include "Ostrel/ui/toolkit/Buttons.h"

#include <utility>

namespace Ostrel::UI
{
namespace
{
constexpr float kControlSize = 16.0f;
constexpr float kLabelMargin = 1.0f;
constexpr float kRowLabelIndent = 32.0f;
constexpr float kDisabledOpacity = 0.5f;
} // namespace

// The parts are views into `label`, whose characters must outlive them. "Stop\nConditions" gives
// "Stop" and "Conditions"; a further newline stays in the second part.
std::pair<std::u16string_view, std::u16string_view> SplitLines(std::u16string_view label)
{
    const std::size_t newline = label.find(u'\n');
    if (newline == std::u16string_view::npos)
        return {label, {}};
    return {label.substr(0, newline), label.substr(newline + 1)};
}

ControlButton::ControlButton(const UIElement* parent, const Placement& placement)
    : UIElement(parent, placement.Sized(Pixels(kControlSize), Pixels(kControlSize)))
{
}

bool ControlButton::Draw(std::string_view icon)
{
    // Keeps the hover of the previous draw, which `Entered` and `Left` compare with this one.
    // Drawing twice in a pass would lose the change.
    m_wasHovered = std::exchange(m_hovered, IsHovered());
    m_background.Draw(Theme().controlButtonBackground);
    m_icon.Draw(icon, m_hovered ? Theme().controlButtonIconHover : Theme().controlButtonIcon);
    return IsPressed();
}

TextButton::TextButton(const UIElement* parent, const Placement& placement, IconSheet sheet)
    : UIElement(parent, placement), m_icon(this, {}, sheet)
{
}

void TextButton::SetText(std::u16string_view label)
{
    const auto [first, second] = SplitLines(label);
    m_line1.SetText(first);
    m_line2.SetText(second);
    // True for a trailing newline as well: "Fixture\n" leaves 7 of 8 characters, so the word takes
    // the upper position.
    m_twoLines = first.size() < label.size();
    Layout();
}

void TextButton::SetHorizontal(bool horizontal)
{
    m_horizontal = horizontal;
    Layout();
}

void TextButton::Layout()
{
    const auto placeLine = [this](Text& line, float y)
    {
        const Placement anchor = m_horizontal ? At(kBottomLeft, {kRowLabelIndent, y}) : At(kBottom, {0, y});
        line.Place(anchor.Sized(OfWidth(), Pixels(24)));
        line.alignment = m_horizontal ? Alignment::Left : Alignment::Center;
    };
    // A single line sits at 7 beside the icon or at -2 below it; the first of two moves up to 17
    // to clear the second at 1.
    placeLine(m_line1, m_twoLines ? 17 : m_horizontal ? 7 : -2);
    placeLine(m_line2, 1);
    m_icon.Place(m_horizontal ? At(kLeft, {8, 0}) : At(kCenter, {0, m_twoLines ? 19 : 8}));
}

void TextButton::DrawFace(const glm::vec4& background, std::string_view icon, const glm::vec4& iconTint, float opacity)
{
    m_background.Draw(background);
    m_icon.Draw(icon, Faded(iconTint, opacity));
    // The first line is a little dimmer than the second.
    const std::pair<Text*, glm::vec4> lines[] = {{&m_line1, LabelColor(Theme())}, {&m_line2, Theme().text}};
    for (const auto& [line, color] : lines)
    {
        // Follows the button's present size at each draw. A width of 70 leaves 68 for a label
        // below the icon and 36 for one beside it.
        line->maximumWidth = GetPixelSize().x - 2.0f * kLabelMargin - (m_horizontal ? kRowLabelIndent : 0.0f);
        line->Draw(Faded(color, opacity));
    }
}

ToggleTextButton::ToggleTextButton(const UIElement* parent, Face onFace, Face offFace)
    : TextButton(parent, {}, IconSheet::Visibility), m_onFace(std::move(onFace)), m_offFace(std::move(offFace))
{
}

bool ToggleTextButton::Draw(bool& state)
{
    const bool pressed = IsPressed();
    state ^= pressed;
    const Face& face = state ? m_onFace : m_offFace;
    SetText(face.label);
    DrawFace(state ? Theme().buttonSelected : HoverColor(), face.icon.For(GetSurface()), glm::vec4(1.0f), 1.0f);
    return pressed;
}

CheckBox::CheckBox(const UIElement* parent, const Placement& placement, std::u16string_view label)
    : TextButton(parent, placement, IconSheet::Navigation)
{
    SetText(label);
}

bool CheckBox::Draw(bool& checked, bool disabled)
{
    const bool pressed = !disabled && IsPressed();
    checked ^= pressed;
    DrawBox(checked, disabled);
    return pressed;
}

void CheckBox::DrawBox(bool checked, bool disabled)
{
    DrawFace(disabled ? Theme().buttonIdle : HoverColor(),
             checked ? "checkbox-checked-bright" : "checkbox-unchecked-bright", Theme().text,
             disabled ? kDisabledOpacity : 1.0f);
}

bool RadioButton::Draw(std::uint32_t& choice, std::uint32_t own)
{
    // Pressing the chosen button does nothing, so a press cannot clear the group. After a press on
    // another, a button drawn earlier in the pass shows the old choice until it is drawn again.
    const bool chosen = choice != own && IsPressed();
    if (chosen)
        choice = own;
    DrawBox(choice == own, false);
    return chosen;
}

bool Button::Draw(std::u16string_view label)
{
    const bool hovered = IsHovered();
    m_border.Draw(hovered ? Theme().buttonBorderHover : Theme().buttonSelected);
    // Lies under the hover colour so that, where that is translucent, the border's colour does not
    // show through.
    m_fill.Draw(Theme().popupBackground);
    m_fill.Draw(hovered ? Theme().buttonHover : Theme().popupBackground);
    m_label.SetText(label);
    m_label.Draw(Theme().text);
    return IsPressed();
}

} // namespace Ostrel::UI
