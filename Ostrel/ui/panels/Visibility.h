#pragma once

#include "Ostrel/ui/State.h"
#include "Ostrel/ui/toolkit/Buttons.h"
#include "Ostrel/ui/toolkit/SplitButton.h"

#include <array>
#include <deque>

namespace Ostrel::UI
{

/// The toolbar. Which buttons it offers follows from what the scene holds. It flips the switches of the state that are
/// its own, and queues a command for everything else.
class Visibility : public UIElement
{
public:
    Visibility(const UIElement* window, State& state);

    /// Chooses and places the buttons, and sizes the bar.
    void Layout();
    void Draw();

    /// The oldest command that is waiting.
    UICommand PollCommand();
    void SetItemChecked(UICommand id, bool checked);
    /// Of a menu row; false when there is none.
    bool IsItemChecked(UICommand id);

    /// The cursor is on the bar or on an open menu.
    bool IsMouseOver();

private:
    std::array<SplitButton*, 7> SplitButtons();
    /// Returns whether any stop condition applies to the scene.
    bool UpdateStopConditionItems(bool hasToolpath);
    void UpdateAnimationModeItems();
    void UpdateOwnCheckMarks();
    void DrawToggle(ToggleTextButton& toggle, bool& state, UICommand command = UICommand::None);
    void Issue(UICommand command);

    State& m_state;
    std::deque<UICommand> m_commands;
    bool m_localStock = false;
    bool m_measuring = false;

    Rectangle m_background{this, {}, 0.1f};
    SplitButton m_toolButton;
    ToggleTextButton m_workpieceToggle;
    ToggleTextButton m_fixtureToggle;
    SplitButton m_stockButton;
    ToggleTextButton m_stockQualityToggle;
    ToggleTextButton m_zoomToggle;
    SplitButton m_compareButton;
    SplitButton m_crossSectionButton;
    SplitButton m_toolpathButton;
    SplitButton m_stopConditionsButton;
    ToggleTextButton m_collisionToggle;
    SplitButton m_viewButton;
    ToggleTextButton m_measureToggle;
    ToggleTextButton m_machineSimulationToggle;
    ToggleTextButton m_headToggle;
    ToggleTextButton m_tableToggle;
    ToggleTextButton m_baseToggle;
};

} // namespace Ostrel::UI
