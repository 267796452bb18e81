#pragma once

#include "Ostrel/ui/UICommand.h"
#include "Ostrel/ui/toolkit/Shapes.h"
#include "Ostrel/ui/toolkit/Text.h"

#include <deque>
#include <optional>
#include <span>

namespace Ostrel::UI
{

/// One row of a menu. Without an icon the row shows a check mark; the default entry is a separator.
struct SplitButtonEntry
{
    UICommand id = UICommand::None;
    std::u16string_view label = u"-";
    IconName icon = {};
};

class SplitButtonItem : public UIElement
{
public:
    SplitButtonItem(const UIElement* menu, const SplitButtonEntry& entry);

    UICommand Id() const { return m_entry.id; }
    bool IsSeparator() const { return m_entry.label == u"-"; }
    /// The menu width that the label needs, in pixels.
    float WantedWidth() const;

    /// True when the row was pressed.
    bool Draw();

    bool checked = false;

private:
    SplitButtonEntry m_entry;
    Rectangle m_hoverBackground{this};
    Rectangle m_checkBackground{this, Placement().Sized(OfHeight(), OfHeight())};
    Icon m_icon{this, At(kLeft, {1, 0}), IconSheet::Visibility, 24};
    Text m_label;
};

/// The rows that hang below a split button.
class SplitButtonMenu : public UIElement
{
public:
    SplitButtonMenu(const UIElement* button, std::span<const SplitButtonEntry> entries);

    /// Null when no row has the command.
    SplitButtonItem* Find(UICommand id);
    const SplitButtonItem* Find(UICommand id) const;

    /// Returns the command of the row that was pressed.
    UICommand Draw();

private:
    std::vector<SplitButtonItem*> Layout();

    Rectangle m_background{this};
    std::deque<SplitButtonItem> m_items;
};

/// A toolbar button in two halves: the icon issues the main command, the label opens a menu. The menu stays open when
/// a row is chosen, and closes when the mouse is released elsewhere.
class SplitButton : public UIElement
{
public:
    SplitButton(const UIElement* parent, std::u16string_view label, IconName icon, UICommand mainCommand,
                std::span<const SplitButtonEntry> entries);

    /// Commands that are not this button's are passed over. The main command also lights the button.
    void SetItemChecked(UICommand id, bool checked);
    /// Nothing when this button has no such row.
    std::optional<bool> IsItemChecked(UICommand id) const;
    void SetItemVisible(UICommand id, bool shown);

    /// The cursor is on the button or on its open menu.
    bool IsMouseOver() const;
    void CloseMenu() { m_menu.visible = false; }

    /// Returns the command that the user issued in this frame.
    UICommand Draw();

private:
    void OnPressInside() override;
    void OnRelease() override;
    void DrawLabel();

    IconName m_iconName;
    UICommand m_mainCommand;
    bool m_mainChecked = false;

    Rectangle m_mainBackground{this, At(kTopLeft)};
    Rectangle m_menuBackground{this, At(kBottomLeft).Sized(OfWidth(), OfHeight(0.5f))};
    Icon m_icon{this, At(kCenter, {0, 19}), IconSheet::Visibility};
    Text m_line1{this, At(kBottom, {0, 17}).Sized(OfWidth(), Pixels(24)), Alignment::Center};
    Text m_line2{this, At(kBottom, {0, 1}).Sized(OfWidth(), Pixels(24)), Alignment::Center};
    Icon m_arrow;
    SplitButtonMenu m_menu;
};

} // namespace Ostrel::UI
