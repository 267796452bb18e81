/*
 * Runs the toolbar: picks the buttons that suit the scene, draws them, and turns presses into
 * state flips or queued commands. `Layout` sets the visibility and places on which `Draw` relies,
 * so it must run first, and again when the scene changes. `Draw` copies switches of the shared
 * `State` into the check marks, then passes presses to `Issue`, which flips a switch or fills the
 * queue that `PollCommand` empties. Other check marks are set from outside through
 * `SetItemChecked`.
 */
#include "Ostrel/ui/panels/Visibility.h"

#include <algorithm>

namespace Ostrel::UI
{
namespace
{
using enum UICommand;

constexpr float kButtonWidth = 70.0f;
constexpr float kBarHeight = 84.0f;
constexpr float kBarMargin = 4.0f;
constexpr float kButtonHeightShare = 0.92f;

constexpr SplitButtonEntry kSeparator;

// `UpdateAnimationModeItems` finds the animation rows by walking this table, so a new animation
// mode needs its row here to get a check mark.
constexpr SplitButtonEntry kToolpathMenu[] = {
    {ShowToolpath, u"Show/Hide Toolpath", "toolpath"},
    {ShowPoints, u"Show Points", {"showhide-dots-bright", "showhide-dots-dark"}},
    {ShowRapidMoves, u"Show Rapid Moves", "showhide-rapid"},
    {ShowCuttingMoves, u"Show Cutting Moves", "showhide-cutting"},
    {ShowToolVectors, u"Show Tool Vectors", {"showhide-tool-vector-bright", "showhide-tool-vector-dark"}},
    {HighlightArcs, u"Highlight Arcs", {"showhide-arcs-bright", "showhide-arcs-dark"}},
    {HighlightElements, u"Highlight Elements", "showhide-highlight"},
    {LargeToolpath, u"Large Toolpath", {"showhide-large-points-bright", "showhide-large-points-dark"}},
    {ShowBoundingBox, u"Show Bounding Box", "showhide-boundingbox"},
    {ShowOrigin, u"Show Origin", "showhide-coordinate-32px"},
    kSeparator,
    {AnimateAll, u"Animate / Show All", "animode-all"},
    {AnimateFromStart, u"Animate / Show From Start", "animode-before"},
    {AnimateRemainingDimmed, u"Animate / Show Remaining Dimmed", "animode-dimmed"},
    {AnimateToEnd, u"Animate / Show To End", "animode-after"},
    {AnimateCurrentZ, u"Animate / Show Current Z-level", "animode-same-z"},
    {AnimateTail, u"Animate / Show Tail", "animode-fixed-distance"},
    {AnimateFromLastRapid, u"Animate / Show From Last Rapid", "animode-rapid"},
    {AnimateFromLastToolChange, u"Animate / Show From Last Tool Change", "animode-from-tool"},
    {AnimateCurrentOperation, u"Animate / Show Current Operation", "animode-current-operation"},
    kSeparator,
    {TrackTool, u"Track Tool", "animode-track-tool"},
    {LoopSimulation, u"Loop Simulation", "animode-loop-simulation"},
};

constexpr SplitButtonEntry kStockMenu[] = {
    {ShowStock, u"Show/Hide\nStock", "showhide-stock"},
    kSeparator,
    {ColorByOperation, u"Color by Operation"},
    {ColorByTool, u"Color by Tool"},
    {ColorLoop, u"Color Loop", "showhide-colors"},
    kSeparator,
    {SaveStockStl, u"Save\nas STL", "save-stock-stl-32px"},
};

constexpr SplitButtonEntry kCompareMenu[] = {{CompareColors, u"Colors", "showhide-colors"}};

constexpr SplitButtonEntry kCrossSectionMenu[] = {
    {PlaneXPlus, u"X+"},  {PlaneXMinus, u"X-"}, {PlaneYPlus, u"Y+"},
    {PlaneYMinus, u"Y-"}, {PlaneZPlus, u"Z+"},  {PlaneZMinus, u"Z-"},
};

constexpr SplitButtonEntry kToolMenu[] = {
    {ShowTool, u"Show/Hide\nTool", "showhide-tool"},
    {ShowHolder, u"Show/Hide\nHolder", "showhide-holder"},
};

constexpr SplitButtonEntry kViewMenu[] = {
    {ViewReset, u"Reset", {"view-reset", "view-reset-dark"}},
    {ViewTop, u"Top", "view-top"},
    {ViewBottom, u"Bottom", "view-bottom"},
    {ViewLeft, u"Left", "view-left"},
    {ViewRight, u"Right", "view-right"},
    {ViewFront, u"Front", "view-front"},
    {ViewBack, u"Back", "view-back"},
    {ViewFromTool, u"From Tool", "showhide-tool"},
    kSeparator,
    {AlignHorizon, u"Align Horizon", "view-align-horizontal"},
    kSeparator,
    {Orthographic, u"Orthographic", "view-orthogonal"},
    {Perspective, u"Perspective", "view-perspective"},
};

// Each of these rows has its condition in `UpdateStopConditionItems`. A row added here needs one
// there too, or its visibility does not follow the scene.
constexpr SplitButtonEntry kStopConditionsMenu[] = {
    {StopToolChange, u"Tool Change"},
    {StopCollision, u"Collision"},
    kSeparator,
    {StopRapidToStock, u"Rapid To Stock"},
    {StopSpindleStopped, u"Stopped Spindle Cuts"},
    {StopHolderToStock, u"Holder To Stock"},
    {StopToolAndModels, u"Tool And Models"},
    kSeparator,
    {StopTravelLimits, u"Travel Limits"},
    {StopOptional, u"Optional"},
};

bool ToolMeetsModels(const SceneContents& scene)
{
    return scene.hasTool && (scene.hasFixture || scene.hasWorkpiece || scene.hasMachine);
}

bool ToolMeetsStock(const SceneContents& scene)
{
    return scene.hasTool && scene.hasStock;
}

// A tool alone is not enough: it needs a model or stock to meet. Both the collision stop and the
// collision button depend on this.
bool CanCollide(const SceneContents& scene)
{
    return ToolMeetsModels(scene) || ToolMeetsStock(scene);
}
} // namespace

// Keeps a reference to `state`, which must outlive the toolbar. The trailing newline in labels
// such as "Workpiece\n" makes an empty second line, which puts the word level with the first line
// of the two-line labels. The zoom toggle shows its first face while `m_localStock` is set.
Visibility::Visibility(const UIElement* window, State& state)
    : UIElement(window), m_state(state), m_toolButton(this, u"Tool", "showhide-tool", ShowTool, kToolMenu),
      m_workpieceToggle(this, {u"Workpiece\n", "showhide-workpiece"}),
      m_fixtureToggle(this, {u"Fixture\n", "showhide-fixture"}),
      m_stockButton(this, u"Stock", "showhide-stock", ShowStock, kStockMenu),
      m_stockQualityToggle(this, {LabelText(Label::Quality) + u'\n', "stock-quality"}),
      m_zoomToggle(this, {u"Reset\nZoom", "zoom-reset"}, {u"Zoom\nWindow", "zoom-accurate"}),
      m_compareButton(this, u"Compare", "stock-compare", ShowCompare, kCompareMenu),
      m_crossSectionButton(this, u"Cross\nSection", "clipping-plane", CrossSection, kCrossSectionMenu),
      m_toolpathButton(this, u"Toolpath", "toolpath", ShowToolpath, kToolpathMenu),
      m_stopConditionsButton(this, u"Stop\nConditions", "stop-conditions", StopCollision, kStopConditionsMenu),
      m_collisionToggle(this, {u"Collision\nChecking", "collision-detection"}),
      m_viewButton(this, u"View", {"view-reset", "view-reset-dark"}, ViewReset, kViewMenu),
      m_measureToggle(this, {u"Measure\nDistance", "measure-distance"}),
      m_machineSimulationToggle(this, {u"Machine\nSimulation", "machine-simulation-toggle"}),
      m_headToggle(this, {u"Show/\nHide Head", {"machine_head_bright", "machine_head_dark"}}),
      m_tableToggle(this, {u"Show/\nHide Table", {"machine_table_bright", "machine_table_dark"}}),
      m_baseToggle(this, {u"Show/\nHide Base", {"machine_base_bright", "machine_base_dark"}})
{
}

// The one list of menu buttons for drawing, check marks and the mouse test. A split button left
// out of it would be placed by `Layout` but not drawn.
std::array<SplitButton*, 7> Visibility::SplitButtons()
{
    return {&m_toolButton,     &m_stockButton,          &m_compareButton, &m_crossSectionButton,
            &m_toolpathButton, &m_stopConditionsButton, &m_viewButton};
}

void Visibility::Layout()
{
    const SceneContents& scene = m_state.scene;
    const bool hasToolpath = scene.hasToolpath && m_state.positionPanelShown; // its buttons go with its read-out
    const bool offersQuality = scene.hasStock && scene.stockQualityAllowed;
    // The order here is the order on the bar. Building the array also calls
    // `UpdateStopConditionItems`, which refreshes the rows of that menu even when its button ends
    // up hidden.
    const std::pair<UIElement*, bool> buttons[] = {
        {&m_toolButton, scene.hasTool},
        {&m_workpieceToggle, scene.hasWorkpiece},
        {&m_fixtureToggle, scene.hasFixture},
        {&m_stockButton, scene.hasStock},
        {&m_stockQualityToggle, offersQuality},
        {&m_zoomToggle, offersQuality},
        {&m_compareButton, scene.hasWorkpiece && scene.hasStock},
        {&m_crossSectionButton, scene.hasStock},
        {&m_toolpathButton, hasToolpath},
        {&m_stopConditionsButton, UpdateStopConditionItems(hasToolpath)},
        {&m_collisionToggle, hasToolpath && CanCollide(scene)},
        {&m_viewButton, true},
        {&m_measureToggle, hasToolpath},
        {&m_machineSimulationToggle, hasToolpath || scene.hasStock || scene.hasWorkpiece || scene.hasFixture},
        {&m_headToggle, scene.hasMachine},
        {&m_tableToggle, scene.hasMachine},
        {&m_baseToggle, scene.hasMachine},
    };

    float x = kBarMargin;
    for (const auto& [button, shown] : buttons)
    {
        button->visible = shown;
        button->Place(At(kLeft, {x, 0.0f}).Sized(Pixels(kButtonWidth), OfHeight(kButtonHeightShare)));
        // A hidden button is placed too but takes no room. With stock alone and no quality
        // setting, the buttons Stock, Cross Section, View and Machine Simulation end at x = 4 + 4
        // * 70 = 284, and the bar is 288 wide.
        x += shown ? kButtonWidth : 0.0f;
    }
    width = Pixels(x + kBarMargin);
    height = Pixels(kBarHeight);

    m_viewButton.SetItemVisible(ViewFromTool, scene.hasTool);
}

// Sets the rows whatever the toolpath, and only then decides on the button. Some rows hang on
// flags of the scene alone, such as the tool change stop, so the button can be offered without a
// tool.
bool Visibility::UpdateStopConditionItems(bool hasToolpath)
{
    const SceneContents& scene = m_state.scene;
    const std::pair<UICommand, bool> rows[] = {
        {StopToolChange, scene.toolChangeStopAvailable},
        {StopCollision, CanCollide(scene)},
        {StopRapidToStock, ToolMeetsStock(scene)},
        {StopSpindleStopped, ToolMeetsStock(scene)},
        {StopHolderToStock, ToolMeetsStock(scene)},
        {StopToolAndModels, ToolMeetsModels(scene) && ToolMeetsStock(scene)},
        {StopTravelLimits, scene.travelLimitsAvailable},
        {StopOptional, scene.optionalStopAvailable},
    };

    bool any = false;
    for (const auto& [id, shown] : rows)
    {
        m_stopConditionsButton.SetItemVisible(id, shown);
        any |= shown;
    }
    return any && hasToolpath;
}

void Visibility::UpdateAnimationModeItems()
{
    // Other rows are skipped, so `AnimationModeOf` is asked about animation commands only. The row
    // of the current mode gets the mark and the other modes lose theirs.
    for (const SplitButtonEntry& entry : kToolpathMenu)
        if (IsAnimationCommand(entry.id))
            SetItemChecked(entry.id, AnimationModeOf(entry.id) == m_state.animationMode);
}

// Runs on each `Draw`, so a mark set from outside for one of these ids lasts only until the next
// pass. To change it for good, change the state.
void Visibility::UpdateOwnCheckMarks()
{
    SetItemChecked(ShowToolpath, m_state.toolpathShown);
    SetItemChecked(TrackTool, m_state.trackTool);
    SetItemChecked(LoopSimulation, m_state.playback.loop);
    SetItemChecked(ShowTool, m_state.toolShown);
    SetItemChecked(ShowHolder, m_state.holderShown);
    SetItemChecked(ShowStock, m_state.stockShown);
    SetItemChecked(ShowCompare, m_state.compareShown);
    UpdateAnimationModeItems();
}

void Visibility::SetItemChecked(UICommand id, bool checked)
{
    // The zoom and measure buttons are plain toggles without a menu row, so members hold whether
    // they are lit.
    if (id == ZoomWindow)
        m_localStock = checked;
    if (id == MeasureDistance)
        m_measuring = checked;
    for (SplitButton* button : SplitButtons())
        button->SetItemChecked(id, checked);
}

bool Visibility::IsItemChecked(UICommand id)
{
    // The first button that knows the id answers, and an empty optional passes the question on. No
    // menu lists `ZoomWindow` or `MeasureDistance`, so these end at false even while their toggles
    // are lit.
    for (const SplitButton* button : SplitButtons())
        if (const std::optional<bool> checked = button->IsItemChecked(id))
            return *checked;
    return false;
}

void Visibility::Draw()
{
    // Comes before the buttons so that they show the current state. A press handled further down
    // reaches these marks in the next pass.
    UpdateOwnCheckMarks();
    ClaimMouse();
    m_background.Draw(Theme().panelBackground);

    DrawToggle(m_workpieceToggle, m_state.workpieceShown, ShowWorkpiece);
    DrawToggle(m_fixtureToggle, m_state.fixtureShown, ShowFixture);
    // No command goes with this toggle, nor with those for collision checking and machine
    // simulation: here a press does no more than flip the state.
    DrawToggle(m_stockQualityToggle, m_state.stockQualityShown);
    DrawToggle(m_zoomToggle, m_localStock, ZoomWindow);
    DrawToggle(m_collisionToggle, m_state.collisionPanelShown);
    DrawToggle(m_measureToggle, m_measuring, MeasureDistance);
    DrawToggle(m_machineSimulationToggle, m_state.machineShown);
    DrawToggle(m_headToggle, m_state.headShown, ShowHead);
    DrawToggle(m_tableToggle, m_state.tableShown, ShowTable);
    DrawToggle(m_baseToggle, m_state.baseShown, ShowBase);

    for (SplitButton* button : SplitButtons())
    {
        // A menu must not stay open after its button has gone, for example when the scene loses
        // its stock.
        if (button->visible)
            Issue(button->Draw());
        else
            button->CloseMenu();
    }
}

// The toggle has already flipped `state` when the command is issued, so whoever polls
// `ShowWorkpiece` must not flip it again. `ShowTool` from a split button differs: it is queued
// with `toolShown` unchanged.
void Visibility::DrawToggle(ToggleTextButton& toggle, bool& state, UICommand command)
{
    if (toggle.visible && toggle.Draw(state))
        Issue(command);
}

void Visibility::Issue(UICommand command)
{
    switch (command)
    {
    // Toggles without a command arrive here with `None`. It must stay out of the queue, because
    // `PollCommand` uses it to say that nothing is waiting.
    case None: break;
    case ShowToolpath: m_state.toolpathShown = !m_state.toolpathShown; break;
    case ShowStock: m_state.stockShown = !m_state.stockShown; break;
    case ShowCompare: m_state.compareShown = !m_state.compareShown; break;
    default: m_commands.push_back(command);
    }
}

// Returns one command per call, in the order of issue, so a caller drains the queue by polling
// until `None`.
UICommand Visibility::PollCommand()
{
    if (m_commands.empty())
        return None;
    const UICommand command = m_commands.front();
    m_commands.pop_front();
    return command;
}

bool Visibility::IsMouseOver()
{
    return IsHovered() || std::ranges::any_of(SplitButtons(), &SplitButton::IsMouseOver);
}

} // namespace Ostrel::UI
