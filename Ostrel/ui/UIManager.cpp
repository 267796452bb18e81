/*
 * Connects the view with the panels: setters pass values to the panel that shows them, and polls
 * hand back what the user left there. In a frame, Draw runs the panels against the shared State
 * and uploads the resulting surface, and Paint then puts the last upload on the screen.
 * TakeChanged joins two sources of change, a new picture noted by Draw and a State that differs
 * from the one last seen. The stop messages share one panel, so a new one replaces the one before.
 */
#include "Ostrel/ui/UIManager.h"

#include "Ostrel/ui/Format.h"
#include "Ostrel/ui/Overlay.h"
#include "Ostrel/ui/Painter.h"

#include <algorithm>
#include <utility>

namespace Ostrel::UI
{
namespace
{
constexpr glm::vec4 kAlertColor{1.0f, 0.0f, 0.0f, 0.75f};

// Every part of the panel is overwritten, the colour included, so a message without a colour
// clears the red of an earlier collision or limit stop.
void ShowStop(Overlay& overlay, double time, std::u16string_view reason, std::vector<InformationRow> rows,
              std::optional<glm::vec4> reasonColor = std::nullopt)
{
    overlay.stopTime = time;
    overlay.stopPanel.title.value = reason;
    overlay.stopPanel.titleValueColor = reasonColor;
    overlay.stopPanel.SetRows(std::move(rows));
}
} // namespace

// The overlay keeps a reference to m_state. That member is declared before m_overlay, so it is
// built earlier and destroyed later.
UIManager::UIManager(UIContext& context) : m_context(context), m_overlay(std::make_unique<Overlay>(context, m_state)) {}

// Defined here because the header only declares Overlay and Painter, and unique_ptr needs the
// complete types to delete them.
UIManager::~UIManager() = default;

void UIManager::SetHasStock(bool hasStock)
{
    // The panel may have been opened for a stock that the interface had not yet been told of.
    m_state.scene.hasStock = hasStock;
    if (!hasStock)
        m_state.stockQualityShown = false;
}

void UIManager::SetCompareRange(float range, float stockToLeave)
{
    m_state.comparison.range = range;
    m_state.comparison.stockToLeave = stockToLeave;
}

void UIManager::SetProgressSections(const std::vector<double>& ends, std::vector<std::uint8_t> colorIndices)
{
    m_overlay->playbackPanel.progress.SetSections(ends, std::move(colorIndices));
}

void UIManager::Draw()
{
    m_overlay->Draw();
    // The painter creates GL objects in its constructor, so it is made on the first Draw, when a
    // context is current, and not together with the manager.
    if (!m_painter)
        m_painter = std::make_unique<Painter>(m_overlay->surface);
    // Or-ing keeps a change from an earlier Draw until TakeChanged reports it, even if later
    // pictures are equal.
    m_uiChanged |= m_painter->Upload(m_overlay->surface);
}

void UIManager::Paint() const
{
    if (m_painter && m_state.enabled)
        m_painter->Paint(m_aspectRatio);
}

void UIManager::Resize(int width, int height)
{
    // A window without area keeps the last ratio, which also avoids a division by zero.
    if (width > 0 && height > 0)
        m_aspectRatio = static_cast<float>(width) / static_cast<float>(height);
}

bool UIManager::TakeChanged()
{
    // The exchange returns the state of the last call while storing the current one, so the
    // comparison is old against new.
    const bool stateChanged = std::exchange(m_lastSeenState, m_state) != m_state;
    // The flag's exchange stands left of the `||`, so it is reset even when the state changed too.
    // The flag starts as true, so the first call reports a change.
    return std::exchange(m_uiChanged, false) || stateChanged;
}

bool UIManager::IsMouseOverUI() const
{
    return m_overlay->IsMouseOver();
}

bool UIManager::IsMouseOverField() const
{
    return m_overlay->IsMouseOverField();
}

bool UIManager::IsEditingText() const
{
    return m_overlay->surface.editingText;
}

void UIManager::ApplyTheme()
{
    m_overlay->surface.theme = CurrentTheme();
}

void UIManager::SetItemChecked(UICommand item, bool checked)
{
    m_overlay->toolbar.SetItemChecked(item, checked);
}

bool UIManager::IsItemChecked(UICommand item) const
{
    return m_overlay->toolbar.IsItemChecked(item);
}

void UIManager::UpdatePositionInfo(const UiTextRecord& record, const RotaryTransform* rotary)
{
    Information& panel = m_overlay->positionPanel;
    panel.title.label = m_context.labels[record.isSelectedPosition ? Label::SelectedPosition : Label::ToolPosition];
    panel.SetRows(PositionRows(record, rotary, m_state, m_context));
}

double UIManager::SetMeasurementInfo(bool clear, const glm::dvec3& from, const glm::dvec3& to)
{
    // Clearing gives the panel an empty set of rows and makes the result 0, whatever the points
    // are.
    m_overlay->measurementPanel.SetRows(clear ? std::vector<InformationRow>()
                                              : MeasurementRows(from, to, m_state, m_context));
    return clear ? 0.0 : glm::distance(from, to);
}

void UIManager::SetListItems(const std::vector<std::u16string>& names)
{
    // Row 0 stands for all operations, so operation 0 sits in row 1, and three names make four
    // rows.
    std::vector<ClickableList::Row> rows{{m_context.labels[Label::All]}};
    for (const std::u16string& name : names)
        rows.push_back({name});

    ClickableList& list = m_overlay->operationsList;
    // An unchanged list returns here and keeps the user's selection.
    if (rows == list.Rows())
        return;
    // This must run before selectedRow is set to 0, because it reads the old selection to decide
    // whether the view has to go back to all operations.
    ClearListSelection();
    list.selectedRow = 0;
    list.SetRows(std::move(rows));
}

void UIManager::ClearListSelection()
{
    // No selection and row 0 both count as all operations and leave no request. A higher row does,
    // and the request replaces an operation choice that has not been polled yet.
    if (std::exchange(m_overlay->operationsList.selectedRow, std::nullopt).value_or(0) > 0)
        m_overlay->navigationInput.operation = NavigationInput::kAllOperations;
}

void UIManager::SetAnnotation(std::u16string_view text)
{
    m_overlay->annotation.SetText(text);
}

void UIManager::SetProgress(std::uint32_t task, std::uint32_t percent)
{
    m_overlay->progressBar.SetProgress(task, percent);
}

void UIManager::ShowStockQuality(const QualitySettings& settings)
{
    m_overlay->stockQuality.Show(settings);
}

void UIManager::ShowStockRemoval(bool refine, bool simplify)
{
    m_overlay->stockQuality.ShowRemoval(refine, simplify);
}

void UIManager::SetEngineAvailable(bool available)
{
    m_overlay->stockQuality.SetEngineAvailable(available);
}

void UIManager::ShowCollisionSettings(const CollisionSettings& settings)
{
    m_overlay->collisionReport.SetSettings(settings);
}

void UIManager::SetCollisionCheckRunning(bool running)
{
    m_overlay->collisionReport.SetRunning(running);
}

void UIManager::SetCollisionRows(const std::vector<CollisionRow>& rows)
{
    m_overlay->collisionReport.SetRows(rows);
}

void UIManager::SetMachineAxes(const std::vector<AxisRange>& axes)
{
    m_overlay->axisSliders.SetAxes(axes);
    // One axis with a range is enough; an empty list makes the travel limits unavailable.
    m_state.scene.travelLimitsAvailable = std::ranges::any_of(axes, HasRange);
}

void UIManager::SetAxisPositions(const std::vector<double>& positions)
{
    m_overlay->axisSliders.SetPositions(positions);
}

void UIManager::ShowCuttingPlaneInput(const glm::vec3& position, int axis, bool flipped)
{
    constexpr Label kPositiveSide[] = {Label::XPlus, Label::YPlus, Label::ZPlus};
    constexpr Label kNegativeSide[] = {Label::XMinus, Label::YMinus, Label::ZMinus};
    Gnomon::RowLabels rows;
    // Just the row of the plane's own axis gets a label: axis 1 flipped puts YMinus in rows[1]. An
    // axis outside 0 to 2 leaves the labels at their defaults.
    if (axis >= 0 && axis < 3)
        rows[axis] = flipped ? kNegativeSide[axis] : kPositiveSide[axis];
    m_overlay->gnomonPanel.Configure(GnomonMode::CuttingPlane, Label::CrossSectionPlane, rows, position);
}

void UIManager::ShowWorkpiecePositionInput(const glm::vec3& position)
{
    m_overlay->gnomonPanel.Configure(GnomonMode::Workpiece, Label::WorkpiecePosition, {Label::X, Label::Y, Label::Z},
                                     position);
}

GnomonMode UIManager::GetGnomonMode() const
{
    return m_overlay->gnomonPanel.Mode();
}

void UIManager::HideGnomonInput()
{
    m_overlay->gnomonPanel.Hide();
}

void UIManager::CloseGnomonInput()
{
    m_overlay->gnomonPanel.Close();
}

void UIManager::ShowCollisionStop(double time, std::u16string_view first, std::u16string_view second)
{
    // The two names go in as row labels with empty values.
    ShowStop(*m_overlay, time, m_context.labels[Label::Collision],
             {{std::u16string(first), {}}, {std::u16string(second), {}}}, kAlertColor);
}

void UIManager::ShowLimitStop(double time, char axisLetter)
{
    // The parentheses matter: they build a string of one character, while braces would make a list
    // of two characters, the first with code 1.
    ShowStop(*m_overlay, time, m_context.labels[Label::Limit],
             {{m_context.labels[Label::Axis], std::u16string(1, axisLetter)}}, kAlertColor);
}

void UIManager::ShowToolChangeStop(double time, const std::u16string& from, const std::u16string& to)
{
    const UiLabelTable& labels = m_context.labels;
    ShowStop(*m_overlay, time, labels[Label::ToolChange], {{labels[Label::From], from}, {labels[Label::To], to}});
}

void UIManager::ShowOperationChangeStop(double time, std::uint32_t from, std::uint32_t to)
{
    const UiLabelTable& labels = m_context.labels;
    ShowStop(*m_overlay, time, labels[Label::OperationChange],
             {{labels[Label::From], FormatInteger(from)}, {labels[Label::To], FormatInteger(to)}});
}

void UIManager::ShowOptionalStop(double time)
{
    // The title stays empty and the message is a row label, shown without the alert colour.
    ShowStop(*m_overlay, time, {}, {{m_context.labels[Label::OptionalStop], {}}});
}

UICommand UIManager::PollCommand()
{
    return m_overlay->toolbar.PollCommand();
}

NavigationInput UIManager::PollNavigation()
{
    // Hover, jump and operation are taken together and reset in one step, so each is delivered
    // once.
    return std::exchange(m_overlay->navigationInput, {});
}

GnomonInput UIManager::PollGnomonInput()
{
    return m_overlay->gnomonPanel.Poll();
}

AxisValueMap UIManager::PollAxisSliders()
{
    return m_overlay->axisSliders.Poll();
}

QualityInput UIManager::PollStockQuality()
{
    return m_overlay->stockQuality.Poll();
}

CollisionInput UIManager::PollCollisionPanel()
{
    return m_overlay->collisionReport.Poll();
}

std::optional<ColorRequest> UIManager::PollColorRequest()
{
    // Taking the request leaves the slot empty, so one click can't be answered twice.
    return std::exchange(m_overlay->colorRequest, std::nullopt);
}

std::optional<SelectionRectangle> UIManager::PollSelection()
{
    return std::exchange(m_overlay->selection, std::nullopt);
}

} // namespace Ostrel::UI
