/*
 * Draws a toolbar button whose upper half issues a command and whose lower half toggles a menu of
 * rows. SplitButton::Draw first settles the height of the upper half, then lets Update run the
 * press and release handlers, and draws the menu if they left it open. The menu stacks its visible
 * rows afresh at each draw, so a row hidden or checked between frames needs no further call.
 */
#include "Ostrel/ui/toolkit/SplitButton.h"

#include "Ostrel/ui/toolkit/Buttons.h"

#include <algorithm>

namespace Ostrel::UI
{
namespace
{
constexpr float kRowHeight = 26.0f;
constexpr float kLabelIndent = 29.0f;
constexpr float kLabelMargin = 4.0f;
constexpr float kMinimumMenuWidth = 180.0f;
constexpr float kFaintestSeparator = 0.15f;
constexpr float kArrowSize = 8.0f;

constexpr IconName kCheckMark{"check_bright", "check_dark"};
constexpr IconName kArrow{"arrow_dark", "arrow_bright"}; // these two are named for their own colour
} // namespace

// The entry keeps only a view of its label, which IsSeparator reads again at each draw, so the
// caller's text must outlive the row.
SplitButtonItem::SplitButtonItem(const UIElement* menu, const SplitButtonEntry& entry)
    : UIElement(menu), m_entry(entry),
      m_label(this, At(kTopLeft, {kLabelIndent, -3}).Sized(OfWidth(), Pixels(kLineHeight)), Alignment::Left,
              entry.label)
{
    Place(At(kTopLeft).Sized(OfWidth(), Pixels(IsSeparator() ? 1.0f : kRowHeight)));
}

float SplitButtonItem::WantedWidth() const
{
    return kLabelIndent + m_label.Width() + kLabelMargin;
}

bool SplitButtonItem::Draw()
{
    if (IsSeparator())
    {
        m_hoverBackground.Draw(WithAlpha(Theme().separator, std::max(Theme().separator.a, kFaintestSeparator)));
        return false;
    }

    // A row with its own icon has no place for a check mark, so its checked state is a filled
    // square behind the icon.
    const bool ownIcon = !m_entry.icon.IsEmpty();
    if (ownIcon && checked)
        m_checkBackground.Draw(Theme().buttonSelected);
    if (IsHovered())
        m_hoverBackground.Draw(Theme().buttonHover);
    if (ownIcon || checked)
        m_icon.Draw((ownIcon ? m_entry.icon : kCheckMark).For(GetSurface()));
    m_label.Draw(Theme().text);
    return IsPressed();
}

SplitButtonMenu::SplitButtonMenu(const UIElement* button, std::span<const SplitButtonEntry> entries)
    : UIElement(button, At(kBottomLeft).Pivoted(kTopLeft))
{
    visible = false;
    // The deque builds each row in place and does not relocate it as more are added; a row's label
    // and icon keep pointers to the row.
    for (const SplitButtonEntry& entry : entries)
        m_items.emplace_back(this, entry);
}

SplitButtonItem* SplitButtonMenu::Find(UICommand id)
{
    const auto item = std::ranges::find(m_items, id, &SplitButtonItem::Id);
    return item == m_items.end() ? nullptr : &*item;
}

const SplitButtonItem* SplitButtonMenu::Find(UICommand id) const
{
    const auto item = std::ranges::find(m_items, id, &SplitButtonItem::Id);
    return item == m_items.end() ? nullptr : &*item;
}

std::vector<SplitButtonItem*> SplitButtonMenu::Layout()
{
    std::vector<SplitButtonItem*> rows;
    glm::vec2 size(kMinimumMenuWidth, 0.0f);
    for (SplitButtonItem& item : m_items)
    {
        // A separator straight after another shown one is dropped: with B hidden, the rows A, -,
        // B, -, C become A, -, C.
        if (!item.visible || (item.IsSeparator() && !rows.empty() && rows.back()->IsSeparator()))
            continue;
        item.pixelOffset.y = -size.y;
        size = {std::max(size.x, item.WantedWidth()), size.y + item.height.size};
        rows.push_back(&item);
    }
    width = Pixels(size.x);
    height = Pixels(size.y);

    // GetRect includes the offset, so the last draw's shift is cleared before measuring. In a
    // window 1000 pixels wide at 96 DPI, a right edge at 1.05 overhangs by 0.05 and moves the menu
    // 50 pixels left.
    pixelOffset.x = 0.0f;
    const float overhang = GetRect().Right() - 1.0f;
    pixelOffset.x = -std::max(overhang, 0.0f) / GetSurface().PixelSize().x;
    return rows;
}

UICommand SplitButtonMenu::Draw()
{
    const std::vector<SplitButtonItem*> rows = Layout();
    // This records a copy of the rectangle, so Layout must have set the size and offset before.
    ClaimMouse();
    m_background.Draw(WithAlpha(Theme().popupBackground, 1.0f));

    UICommand command = UICommand::None;
    for (SplitButtonItem* row : rows)
        if (row->Draw())
            command = row->Id();
    return command;
}

SplitButton::SplitButton(const UIElement* parent, std::u16string_view label, IconName icon, UICommand mainCommand,
                         std::span<const SplitButtonEntry> entries)
    : UIElement(parent), m_iconName(icon), m_mainCommand(mainCommand),
      m_arrow(this, At(kBottom), IconSheet::Visibility, kArrowSize), m_menu(this, entries)
{
    const auto [first, second] = SplitLines(label);
    m_line1.SetText(first);
    m_line2.SetText(second);
}

void SplitButton::SetItemChecked(UICommand id, bool checked)
{
    if (SplitButtonItem* item = m_menu.Find(id))
        item->checked = checked;
    if (id == m_mainCommand)
        m_mainChecked = checked;
}

std::optional<bool> SplitButton::IsItemChecked(UICommand id) const
{
    const SplitButtonItem* item = m_menu.Find(id);
    return item ? std::optional(item->checked) : std::nullopt;
}

void SplitButton::SetItemVisible(UICommand id, bool shown)
{
    if (SplitButtonItem* item = m_menu.Find(id))
        item->visible = shown;
}

bool SplitButton::IsMouseOver() const
{
    // A hit test looks only at the element's own flag, so the open menu of a hidden button has to
    // be ruled out here.
    return visible && (IsHovered() || m_menu.IsHovered());
}

void SplitButton::OnPressInside()
{
    if (!m_mainBackground.IsHovered())
        m_menu.visible = !m_menu.visible;
}

void SplitButton::OnRelease()
{
    if (!IsMouseOver())
        CloseMenu();
}

UICommand SplitButton::Draw()
{
    // The upper half takes what the lower leaves, so that they meet whatever the rounding.
    m_mainBackground.height = Pixels(GetPixelSize().y - m_menuBackground.GetPixelSize().y);
    Update();
    for (const Rectangle* half : {&m_mainBackground, &m_menuBackground})
        half->Draw(m_mainChecked       ? Theme().buttonSelected
                   : half->IsHovered() ? Theme().buttonHover
                                       : Theme().buttonIdle);
    m_icon.Draw(m_iconName.For(GetSurface()));
    DrawLabel();

    // The flag is read after Update, so a menu opened by this frame's press is drawn at once.
    const UICommand rowCommand = m_menu.visible ? m_menu.Draw() : UICommand::None;
    return m_mainBackground.IsPressed() ? m_mainCommand : rowCommand;
}

void SplitButton::DrawLabel()
{
    // The arrow follows the first line where the second leaves it no room, and is centred together with its line.
    constexpr float kArrowRoom = kArrowSize + 2.0f;
    const float room = GetPixelSize().x - 2.0f;
    // Both lines start afresh, since the last draw may have narrowed and shifted one of them.
    m_line1.maximumWidth = m_line2.maximumWidth = room;
    m_line1.pixelOffset.x = m_line2.pixelOffset.x = 0.0f;
    m_arrow.pixelOffset = {0.0f, 13.0f};

    if (!m_line2.GetText().empty())
    {
        // In a button 60 pixels wide the room is 58. A second line of 48 fits beside the arrow's
        // 10, so it moves 5 to the left and the arrow goes 25 to the right of the centre; a second
        // line of 50 sends the arrow to the first line instead.
        Text& line = m_line2.Width() + kArrowRoom <= room ? m_line2 : m_line1;
        line.maximumWidth = room - kArrowRoom;
        line.pixelOffset.x = -kArrowRoom / 2.0f;
        m_arrow.pixelOffset = {line.Width() / 2.0f + 1.0f, line.pixelOffset.y + 10.0f};
    }
    m_line1.Draw(LabelColor(Theme()));
    m_line2.Draw(LabelColor(Theme()));
    m_arrow.Draw(kArrow.For(GetSurface()));
}

} // namespace Ostrel::UI
