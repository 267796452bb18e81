#pragma once

#include "Ostrel/ui/toolkit/Shapes.h"
#include "Ostrel/ui/toolkit/Text.h"

#include <chrono>
#include <optional>

namespace Ostrel::UI
{

/// A number of up to 12 characters that the user clicks into and edits. Enter, a click elsewhere, the window losing
/// the focus and the field not being drawn each end the editing.
class InputField : public Text
{
public:
    static constexpr std::size_t kMaximumLength = 12;

    using Text::Text;

    /// Shows `shown`, except while the user is editing. Returns the number whenever the user changed the text.
    std::optional<double> Draw(std::u16string_view shown);

private:
    using Clock = std::chrono::steady_clock;

    void OnPress() override;
    void OnPressInside() override;
    void OnDrag() override;

    void TakeKeyboard();
    void ClearKeys();
    /// Applies this frame's keys; true when the text changed.
    bool Edit();
    std::size_t BoundaryAtCursor() const;
    void DrawCaret();

    Rectangle m_underline{this, At(kBottomLeft, {1, 0}).Sized(OfWidth(), Pixels(1))};
    Rectangle m_caret{this}; ///< Or the selection, when there is one.
    std::size_t m_caretIndex = 0;
    std::size_t m_anchorIndex = 0; ///< The other end of the selection.
    bool m_focused = false;
    bool m_awaitsKeyboard = false; ///< The window has yet to be given the focus for this editing.
    bool m_selecting = false;
    std::uint64_t m_lastPass = 0;
    Clock::time_point m_blinkStart;
    Clock::time_point m_lastClick;
};

/// A row with a label on the left and an input field on the right.
class InputPair : public UIElement
{
public:
    /// `y` is the row's offset from the top of its parent, in pixels; `fieldShare` the field's share of its width.
    InputPair(const UIElement* parent, float y, float fieldShare);

    /// See `InputField::Draw`.
    std::optional<double> Draw(std::u16string_view label, const glm::vec4& labelColor, std::u16string_view value);

private:
    Text m_label{this, At(kTopLeft, {8, -5})};
    InputField m_field;
};

/// The number that a text starts with; 0 when there is none, or none that a length can hold.
double ReadNumber(std::u16string_view text);

} // namespace Ostrel::UI
