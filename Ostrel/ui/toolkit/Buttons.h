#pragma once

#include "Ostrel/ui/toolkit/Shapes.h"
#include "Ostrel/ui/toolkit/Text.h"

// Buttons hold no state of their own: `Draw` shows the value that it is given and says whether the user pressed.
namespace Ostrel::UI
{

/// An icon-only button: the playback controls and the close buttons.
class ControlButton : public UIElement
{
public:
    ControlButton(const UIElement* parent, const Placement& placement);

    bool Draw(std::string_view icon);

    /// The cursor came onto the button, or left it, in the pass in which it was last drawn.
    bool Entered() const { return m_hovered && !m_wasHovered; }
    bool Left() const { return !m_hovered && m_wasHovered; }

private:
    Rectangle m_background{this, {}, 0.2f};
    Icon m_icon{this, At(kCenter), IconSheet::Navigation};
    bool m_hovered = false;
    bool m_wasHovered = false;
};

/// An icon with a label of up to two lines, below it or beside it.
class TextButton : public UIElement
{
public:
    TextButton(const UIElement* parent, const Placement& placement, IconSheet sheet);

    /// A newline separates the two lines.
    void SetText(std::u16string_view label);
    void SetHorizontal(bool horizontal);

protected:
    /// The colour of a face under the cursor or at rest.
    const glm::vec4& HoverColor() const { return IsHovered() ? Theme().buttonHover : Theme().buttonIdle; }
    void DrawFace(const glm::vec4& background, std::string_view icon, const glm::vec4& iconTint, float opacity);

private:
    void Layout();

    Rectangle m_background{this};
    Icon m_icon;
    Text m_line1{this, {}};
    Text m_line2{this, {}};
    bool m_horizontal = false;
    bool m_twoLines = false;
};

/// A toolbar button that stays lit while it is on.
class ToggleTextButton : public TextButton
{
public:
    struct Face
    {
        std::u16string label;
        IconName icon;
    };

    ToggleTextButton(const UIElement* parent, const Face& face) : ToggleTextButton(parent, face, face) {}
    ToggleTextButton(const UIElement* parent, Face onFace, Face offFace);

    /// A press flips `state`.
    bool Draw(bool& state);

private:
    Face m_onFace;
    Face m_offFace;
};

class CheckBox : public TextButton
{
public:
    CheckBox(const UIElement* parent, const Placement& placement, std::u16string_view label);

    /// A press flips `checked`, unless the box is disabled.
    bool Draw(bool& checked, bool disabled = false);

protected:
    void DrawBox(bool checked, bool disabled);
};

/// One of a group of check boxes that exclude each other.
class RadioButton : public CheckBox
{
public:
    using CheckBox::CheckBox;

    /// Checked while `choice` equals `own`; a press makes it so.
    bool Draw(std::uint32_t& choice, std::uint32_t own);
};

/// A bordered push button.
class Button : public UIElement
{
public:
    using UIElement::UIElement;

    bool Draw(std::u16string_view label);

private:
    static constexpr float kRoundness = 0.4f;

    Rectangle m_border{this, {}, kRoundness};
    Rectangle m_fill{this, At(kCenter).Sized(OfWidth(1, -4), OfHeight(1, -4)), kRoundness};
    Text m_label{this, At(kCenter, {0, -5}), Alignment::Center};
};

/// The parts of a label before and after its first newline.
std::pair<std::u16string_view, std::u16string_view> SplitLines(std::u16string_view label);

/// The colour of the first label line of buttons and check boxes, and of both lines of split buttons.
inline glm::vec4 LabelColor(const ColorTheme& theme)
{
    return WithAlpha(theme.text, 0.8f);
}

} // namespace Ostrel::UI
