/*
 * Lays out and draws the panels over the view, and routes the mouse and keyboard between them. The
 * toolbar is placed first because both columns start below it where they overlap. Each column then
 * hands a corner from panel to panel, and every panel drawn moves it down by its own height.
 * Positions are fractions of the window with 0 at the bottom and 1 at the top, while sizes in
 * pixels are converted through the surface's pixel size.
 */
#include "Ostrel/ui/Overlay.h"

#include "Platform/Window.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Ostrel::UI
{
namespace
{
constexpr float kMargin = 5.0f;
constexpr float kLeftColumnWidth = 192.0f;
constexpr float kRightMargin = 6.0f;
constexpr double kStopTimeTolerance = 1e-9;

// Fractions of the window.
constexpr float kWidestCenteredHalf = 0.475f; // half the toolbar and the right column together
constexpr float kListHome = 0.6f;             // where a short operations list starts
constexpr float kShortestList = 0.1f;
constexpr float kTallestList = 0.75f;
constexpr float kLegendHeight = 0.5f;
constexpr float kLegendHome = 0.75f;
constexpr float kLegendGap = 0.02f;

Placement LeftColumnPlace()
{
    return At(kTopLeft, {kMargin, -kMargin}).Sized(Pixels(kLeftColumnWidth), Pixels(0));
}

/// Puts a panel on `corner`, runs it, and moves the corner down to the panel's bottom edge.
template <class Element, class... Arguments>
void Stack(glm::vec2& corner, Element& panel, Arguments&&... arguments)
{
    panel.position = corner;
    panel.Draw(std::forward<Arguments>(arguments)...);
    corner.y = panel.GetRect().Bottom();
}

bool AnyContains(const std::vector<Rect>& areas, glm::vec2 point)
{
    return std::ranges::any_of(areas, [&](const Rect& area) { return area.Contains(point); });
}
} // namespace

Overlay::Overlay(UIContext& context, State& state)
    : surface(context), toolbar(&window, state), positionPanel(&window, LeftColumnPlace()),
      measurementPanel(&window, LeftColumnPlace()),
      operationsList(&window, LeftColumnPlace(), {{context.labels[Label::Operations], 1.0f}}),
      stopPanel(&window, At(kTopRight, {-kRightMargin, -kMargin}).Sized(Pixels(Panel::kWidth), Pixels(0))),
      m_state(state)
{
    measurementPanel.title.label = context.labels[Label::Measure];
    stopPanel.title.label = context.labels[Label::Stopped];
    // Row 0 stands for all operations, so nothing is singled out at the start.
    operationsList.selectedRow = 0;
}

bool Overlay::IsMouseOver() const
{
    return AnyContains(surface.interactiveAreas, surface.Cursor());
}

bool Overlay::IsMouseOverField() const
{
    return AnyContains(surface.fieldAreas, surface.Cursor());
}

// Used both to draw the panel and to place the toolbar, so the two cannot disagree about whether
// it is there.
bool Overlay::ShowsPosition() const
{
    return m_state.informationShown && m_state.positionPanelShown && positionPanel.HasRows();
}

bool Overlay::ShowsAxes() const
{
    return m_state.axisSlidersShown && axisSliders.HasRows();
}

void Overlay::Draw()
{
    // Read before the new pass begins, so the answer rests on the areas recorded up to then.
    const bool mouseOverPanels = IsMouseOver();
    surface.BeginPass();
    // A window without width or height has no room for panels, yet the keyboard state is still
    // settled below.
    if (m_state.enabled && surface.context.windowSize.x > 0.0f && surface.context.windowSize.y > 0.0f)
        DrawPanels(mouseOverPanels);
    SettleKeyboard();
}

void Overlay::DrawPanels(bool mouseOverPanels)
{
    PlaceToolbar();
    const bool mouseOverToolbar = toolbar.visible && toolbar.IsMouseOver();

    // `cursorCovered` is set anew for each layer. The selection band yields to anything under the
    // mouse, the columns and playback panel yield to the toolbar, and what is drawn last yields to
    // nothing.
    surface.cursorCovered = mouseOverPanels;
    if (!m_state.selectionActive)
        mouseSelection.Cancel();
    else if (const std::optional<SelectionRectangle> band = mouseSelection.Draw())
        selection = band;

    surface.cursorCovered = mouseOverToolbar;
    float bottom = 0.0f;
    if (m_state.playbackPanelShown)
    {
        playbackPanel.Draw(m_state.playback, navigationInput);
        bottom = playbackPanel.GetRect().Top();
    }
    DrawLeftColumn(bottom);
    DrawRightColumn(bottom);

    surface.cursorCovered = false;
    if (toolbar.visible)
        toolbar.Draw();
    annotation.Draw();
    progressBar.Draw();
}

void Overlay::PlaceToolbar()
{
    toolbar.visible = m_state.toolbarShown;
    // The layout has to come first, since the toolbar's width is read just below.
    toolbar.Layout();

    const float rightColumn = Panel::kWidth + (m_state.collisionPanelShown ? CollisionReport::kWidth : 0.0f);
    // Half the toolbar and the whole right column must fit beside the middle of the window. For a
    // toolbar of 600 pixels and a column of 300, a window 1600 wide gives 0.375 and fits, while
    // 1200 gives 0.5 and does not.
    const bool fitsCentered = (toolbar.width.size / 2.0f + rightColumn) * surface.PixelSize().x <= kWidestCenteredHalf;
    const Placement anchor = !ShowsPosition()              ? At(kTopLeft, {kMargin, -kMargin})
                             : ShowsAxes() && fitsCentered ? At(kTop, {0.0f, -kMargin})
                                                           : At(kTopRight, {-kMargin, -kMargin});
    toolbar.Place(anchor.Sized(toolbar.width, toolbar.height));
}

// The height at which a column between `left` and `right` may start: below the toolbar if they
// overlap sideways, otherwise at the top of the window. Valid once the toolbar has been placed.
float Overlay::ColumnTop(float left, float right) const
{
    const Rect bar = toolbar.GetRect();
    return toolbar.visible && bar.Left() < right && left < bar.Right() ? bar.Bottom() : 1.0f;
}

void Overlay::DrawLeftColumn(float bottom)
{
    const Label unit = m_state.unitFactor == 1.0 ? Label::Millimetres : Label::Inch;
    positionPanel.title.value = measurementPanel.title.value = surface.context.labels[unit];

    glm::vec2 corner(0.0f, ColumnTop(0.0f, (kMargin + kLeftColumnWidth) * surface.PixelSize().x));
    if (ShowsPosition())
        Stack(corner, positionPanel);
    if (m_state.informationShown && measurementPanel.HasRows())
        Stack(corner, measurementPanel);
    if (m_state.operationsListShown && !operationsList.Rows().empty())
        DrawOperationsList(corner.y, bottom);
}

void Overlay::DrawOperationsList(float top, float bottom)
{
    // Pixels available to a list starting at `start`, margins taken off. The lower bound keeps
    // some height even when the column is full. With `start` 0.9, `bottom` 0 and a window 1000
    // pixels high, 0.75 applies and leaves 740.
    const auto roomBelow = [&](float start)
    { return std::clamp(start - bottom, kShortestList, kTallestList) / surface.PixelSize().y - 2.0f * kMargin; };

    const float listHeight = std::min(operationsList.ContentHeight(), roomBelow(top));
    operationsList.height = Pixels(listHeight);
    // A list that fits below its home starts there, or lower if the panels above reach further
    // down. A longer one starts right below them to gain room. At 1000 pixels the home leaves 590,
    // so 400 pixels of rows start at 0.6 and 700 start at `top`.
    operationsList.position.y = listHeight < roomBelow(kListHome) ? std::min(kListHome, top) : top;
    // Row 0 therefore requests -1, and row 1 requests operation 0.
    if (const std::optional<std::size_t> row = operationsList.Draw())
        navigationInput.operation = static_cast<int>(*row) - 1; // the first row is "All"
}

void Overlay::DrawRightColumn(float bottom)
{
    const auto cornerAt = [&](float right, float pixelWidth)
    { return glm::vec2(right, ColumnTop(right - (pixelWidth + kRightMargin) * surface.PixelSize().x, right)); };

    float right = 1.0f;
    if (m_state.collisionPanelShown)
    {
        collisionReport.position = cornerAt(right, CollisionReport::kWidth);
        collisionReport.height = OfHeight(collisionReport.position.y - bottom, -2.0f * kMargin);
        collisionReport.Draw(m_state);
        // The collision report takes the window's right edge, and the remaining panels line up to
        // its left.
        right = collisionReport.GetRect().Left();
    }

    glm::vec2 corner = cornerAt(right, Panel::kWidth);
    if (ShowsAxes())
        Stack(corner, axisSliders, m_state.unitFactor);
    if (gnomonPanel.visible)
        Stack(corner, gnomonPanel, m_state.unitFactor);
    if (gnomonPanel.Mode() == GnomonMode::CuttingPlane)
        Stack(corner, cuttingPlaneSettings, m_state);

    // The reasons for a stop hold for that moment alone. Once playback has moved to another time
    // the rows are dropped, even while the panel is hidden.
    if (std::abs(stopTime - m_state.playback.Time()) > kStopTimeTolerance)
        stopPanel.SetRows({});
    if (m_state.informationShown && stopPanel.HasRows())
        Stack(corner, stopPanel);

    if (m_state.stockQualityShown)
        Stack(corner, stockQuality, m_state);
    if (m_state.stockColorsShown)
        Stack(corner, stockColors, m_state.stockColorsShown, colorRequest);
    if (m_state.compareColorsShown)
        Stack(corner, compareColors, m_state.compareColorsShown, colorRequest);
    if (m_state.compareShown && m_state.stockShown)
    {
        // Must be drawn before the legend, which may take its position from this panel's
        // rectangle.
        Stack(corner, compareVisibility, m_state.comparison);
        DrawLegend(corner, bottom);
    }
}

void Overlay::DrawLegend(glm::vec2 corner, float bottom)
{
    // The legend makes way for the panels above it: it moves down, then shrinks, and at last steps aside.
    constexpr float kShortestLegend = 100.0f;
    const float floor = bottom + kLegendGap;
    float top = std::min(kLegendHome, corner.y - kLegendGap);
    // At 1000 pixels the legend needs 0.1. With `bottom` 0 and the corner at 0.5 it gets 0.46 and
    // stays in the column. With the corner at 0.1 just 0.06 is left, so it moves beside the column
    // and starts at 0.75 again.
    if (top - floor < kShortestLegend * surface.PixelSize().y)
    {
        top = kLegendHome;
        corner.x = compareVisibility.GetRect().Left();
    }
    const float legendHeight = std::clamp(top - floor, 0.0f, kLegendHeight);
    // The vertical position is the legend's middle, hence half its height below `top`. `corner` is
    // a copy, so stepping aside does not shift the caller's column.
    compareLegend.position = {corner.x, top - legendHeight / 2.0f};
    compareLegend.height = OfHeight(legendHeight);
    compareLegend.Draw(m_state.comparison);
}

void Overlay::SettleKeyboard()
{
    UIContext& context = surface.context;
    context.textInputActive = surface.editingText;
    // Reset at the end of the pass, so one press of Enter is not seen again in the next.
    context.enterPressed = false;
    // A view that lost the focus to another application must not take it back.
    if (!surface.editingText && std::exchange(context.keyboardFocusTaken, false) && context.focused)
        Platform::MakeForeground(Platform::TopLevelWindow(context.nativeWindow));
}

} // namespace Ostrel::UI
