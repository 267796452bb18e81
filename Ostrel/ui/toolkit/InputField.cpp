/*
 * Edits a short number in place and reads its text as a double. The mouse handlers set the focus,
 * the caret and the anchor, Edit applies the keys gathered in the shared context, and Draw runs
 * both and reports a changed number. While the field has the focus its own text stands; otherwise
 * the caller's text replaces it. Caret and anchor count the boundaries between characters and must
 * stay within the text, because Edit erases by them and DrawCaret looks positions up by them.
 */
#include "Ostrel/ui/toolkit/InputField.h"

#include "Ostrel/host/Text.h"
#include "Platform/GlWindow.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

namespace Ostrel::UI
{
namespace
{
using namespace std::chrono_literals;

constexpr auto kDoubleClickTime = 500ms;
constexpr auto kBlinkPeriod = 1000ms;
constexpr glm::vec4 kSelectionColor{0.59f, 0.77f, 0.92f, 1.0f};
constexpr double kLargestNumber = 1e30; // stays finite as a float, in either unit
} // namespace

double ReadNumber(std::u16string_view text)
{
    const std::string narrow = WideToMultiByte(text);
    std::size_t start = std::min(narrow.find_first_not_of(" \t"), narrow.size());
    // For a blank text this reads the terminating null, which is allowed. The plus sign is skipped
    // by hand because from_chars accepts only a minus.
    if (narrow[start] == '+')
        ++start;

    double value = 0.0;
    std::from_chars(narrow.data() + start, narrow.data() + narrow.size(), value);
    // A failed parse leaves the value at 0, "12abc" gives 12, and the comparison also turns
    // infinity and NaN into 0.
    return std::abs(value) <= kLargestNumber ? value : 0.0;
}

void InputField::OnPress()
{
    m_focused &= IsHovered();
}

void InputField::OnPressInside()
{
    const Clock::time_point now = Clock::now();
    const std::size_t boundary = BoundaryAtCursor();
    // The first click has to have focused the field and put the caret on this same boundary, so
    // two quick clicks at different places do not select everything.
    const bool doubleClick = m_focused && boundary == m_caretIndex && now - m_lastClick < kDoubleClickTime;
    if (!m_focused)
    {
        m_focused = m_awaitsKeyboard = true;
        ClearKeys();
    }

    m_caretIndex = doubleClick ? 0 : boundary;
    m_anchorIndex = doubleClick ? GetText().size() : boundary;
    // After a double click, a drag with the button still down must not shrink the selection of the
    // whole text.
    m_selecting = !doubleClick;
    m_lastClick = m_blinkStart = now;
}

void InputField::OnDrag()
{
    if (m_focused && m_selecting)
        m_anchorIndex = BoundaryAtCursor();
}

// The flag is cleared only once the button is up, so the request survives the drag and is made
// once for each editing.
void InputField::TakeKeyboard()
{
    // Not before the button is up: the window system ends a drag when the focus moves.
    if (IsDown(Context().leftButton) || !std::exchange(m_awaitsKeyboard, false))
        return;
    if (Context().window)
    {
        Context().window->Focus();
        Context().keyboardFocusTaken = true;
    }
}

void InputField::ClearKeys()
{
    UIContext& input = Context();
    input.leftArrowCount = input.rightArrowCount = input.deleteCount = input.backspaceCount = 0;
    input.textInput.clear();
}

std::size_t InputField::BoundaryAtCursor() const
{
    const std::vector<float> positions = CaretPositions();
    std::size_t boundary = 0;
    while (boundary + 1 < positions.size() &&
           GetSurface().Cursor().x >= (positions[boundary] + positions[boundary + 1]) / 2.0f)
        ++boundary;
    return boundary;
}

bool InputField::Edit()
{
    const UIContext& input = Context();
    auto backspaces = static_cast<std::size_t>(input.backspaceCount);
    auto deletes = static_cast<std::size_t>(input.deleteCount);
    const bool changesText = backspaces > 0 || deletes > 0 || !input.textInput.empty();
    if (!changesText && input.leftArrowCount == 0 && input.rightArrowCount == 0)
        return false;

    std::u16string text = GetText();
    std::size_t caret = m_caretIndex;
    // Typing, Backspace and Delete all remove the selection first, and that removal uses up the
    // Backspace and Delete presses of this frame.
    if (changesText && m_anchorIndex != m_caretIndex)
    {
        caret = std::min(m_caretIndex, m_anchorIndex);
        text.erase(caret, std::max(m_caretIndex, m_anchorIndex) - caret);
        backspaces = deletes = 0;
    }
    text.insert(caret, input.textInput);
    caret += input.textInput.size();
    backspaces = std::min(backspaces, caret);
    caret -= backspaces;
    // The characters to remove on both sides of the caret form one run. In "1234" with the caret
    // at 2, typing 5 with one Backspace and one Delete gives "12534", then erases two characters
    // from 2 and leaves "124".
    text.erase(caret, backspaces + deletes);
    if (changesText)
        text.resize(std::min(text.size(), kMaximumLength));

    const int moved = static_cast<int>(caret) - input.leftArrowCount + input.rightArrowCount;
    m_caretIndex = m_anchorIndex = static_cast<std::size_t>(std::clamp(moved, 0, static_cast<int>(text.size())));
    m_selecting = false;
    m_blinkStart = Clock::now();
    SetText(text);
    ClearKeys();
    return changesText;
}

std::optional<double> InputField::Draw(std::u16string_view shown)
{
    Surface& surface = GetSurface();
    // A field last drawn in pass 40 and next in pass 42 has missed one, and loses the focus.
    m_focused &= std::exchange(m_lastPass, surface.pass) + 1 == surface.pass;

    // Keys that arrive together with the Enter or the click that ends the editing still count.
    const bool edited = m_focused && Edit();
    // While the field still awaits the keyboard, the window may be without the focus, and that
    // must not end the editing.
    m_focused &= (Context().focused || m_awaitsKeyboard) && !Context().enterPressed;
    // An edit that also ends the editing keeps its text for this frame, because the return value
    // is read from it.
    if (!m_focused && !edited)
        SetText(shown);
    Update();
    if (m_focused)
        TakeKeyboard();

    surface.editingText |= m_focused;
    surface.fieldAreas.push_back(GetRect());
    m_underline.Draw(m_focused ? Theme().inputLineFocused : Theme().inputLine);
    if (m_focused)
        DrawCaret();
    Text::Draw(Theme().text);
    return edited ? std::optional(ReadNumber(GetText())) : std::nullopt;
}

void InputField::DrawCaret()
{
    const Rect rect = GetRect();
    const std::vector<float> positions = CaretPositions();
    const auto across = [&](std::size_t index) { return (positions[index] - rect.Left()) / rect.size.x; };
    const float from = across(std::min(m_caretIndex, m_anchorIndex));
    const float to = across(std::max(m_caretIndex, m_anchorIndex));

    const bool selection = m_caretIndex != m_anchorIndex;
    m_caret.position.x = from;
    m_caret.width = selection ? OfWidth(to - from) : Pixels(1);
    // The blink restarts with each click or key, so the caret shows for the first 500 ms after it.
    if (selection)
        m_caret.Draw(kSelectionColor);
    else if ((Clock::now() - m_blinkStart) % kBlinkPeriod < kBlinkPeriod / 2)
        m_caret.Draw(Theme().inputCaret);
}

InputPair::InputPair(const UIElement* parent, float y, float fieldShare)
    : UIElement(parent, At(kTop, {0, y}).Sized(OfWidth(), Pixels(kLineHeight))),
      m_field(this, At(kTopRight, {-8, -5}).Sized(OfWidth(fieldShare), OfHeight()), Alignment::Right)
{
}

std::optional<double> InputPair::Draw(std::u16string_view label, const glm::vec4& labelColor, std::u16string_view value)
{
    constexpr float kMargins = 20.0f;
    m_label.SetText(label);
    // The margins are 8 pixels on each outer side and 4 between label and field. A row of 200
    // pixels with a field of 80 leaves 100 for the label.
    m_label.maximumWidth = GetPixelSize().x - m_field.GetPixelSize().x - kMargins;
    m_label.Draw(labelColor);
    return m_field.Draw(value);
}

} // namespace Ostrel::UI
