/*
 * Runs the collision panel as a go-between: the owner pushes settings, running state and found
 * rows in, and the panel collects clicks, changed settings, a chosen time and refresh demands in
 * one input record. Poll hands that record over and starts an empty one. While a check runs, Draw
 * asks for fresh rows at a fixed interval.
 */
#include "Ostrel/ui/panels/CollisionReport.h"

#include "Ostrel/ui/Format.h"

#include <utility>

namespace Ostrel::UI
{
namespace
{
constexpr std::chrono::seconds kRefreshInterval{3};
}

CollisionReport::CollisionReport(const UIElement* window)
    : Panel(window, 0.0f, 0.0f), m_report(this, At(kTopLeft, {4, -171}).Sized(OfWidth(1, -8), OfHeight(1, -175)),
                                          {{u"Time", 0.15f}, {u"Type", 0.25f}, {u"Message", 0.6f}})
{
    width = Pixels(kWidth);
}

void CollisionReport::SetRunning(bool running)
{
    // Both the start and the end of a check ask for a refresh, so rows found after the last
    // interval are still fetched.
    if (std::exchange(m_running, running) == running)
        return;
    m_refreshTime = Clock::now();
    m_input.refreshDue = true;
}

void CollisionReport::SetRows(const std::vector<CollisionRow>& rows)
{
    std::vector<ClickableList::Row> texts;
    m_rowSeconds.clear();
    for (const CollisionRow& row : rows)
    {
        texts.push_back({FormatDuration(row.seconds), row.type, row.message});
        // Unrounded, and in step with the list, because Draw looks the time up by row index.
        m_rowSeconds.push_back(row.seconds);
    }
    // The selection is an index, which could point at another collision once the texts differ.
    if (texts != m_report.Rows())
        m_report.selectedRow.reset();
    m_report.SetRows(std::move(texts));
}

void CollisionReport::Draw(State& state)
{
    if (m_running && Clock::now() - m_refreshTime >= kRefreshInterval)
    {
        m_refreshTime = Clock::now();
        m_input.refreshDue = true;
    }

    DrawFrame(u"Collision Checking");
    // The same flag reports a start and an abort. The caption changes only when the owner calls
    // SetRunning.
    m_input.runClicked |= m_runButton.Draw(m_running ? u"Abort" : u"Run Collision Check");
    DrawSettings(state);
    if (const std::optional<std::size_t> row = m_report.Draw())
        m_input.chosenSeconds = m_rowSeconds[*row];
    if (DrawCloseButton())
        state.collisionPanelShown = false;
}

void CollisionReport::DrawSettings(const State& state)
{
    const CollisionSettings before = m_settings;
    m_modeTitle.Draw(Theme().text);
    m_off.Draw(m_settings.mode, CollisionSettings::kWorkpieceOff);
    m_onlyRapid.Draw(m_settings.mode, CollisionSettings::kWorkpieceOnlyRapid);
    m_on.Draw(m_settings.mode, CollisionSettings::kWorkpieceOn);
    // A workpiece that the user hides is left out of a check that leaves hidden parts out, so the tool cannot meet
    // it. Without a workpiece there is nothing to hide, and the mode waits for the one that comes.
    if (!m_settings.collideHiddenParts && state.scene.hasWorkpiece && !state.workpieceShown)
        m_settings.mode = CollisionSettings::kWorkpieceOff;

    const auto stepSize = m_stepSize.Draw(u"Step Size", Theme().text, FormatSignificant(m_settings.stepSize));
    // Tested after narrowing: a typed 1e-60 is positive as a double but becomes 0 as a float. A
    // rejected entry leaves the old step size.
    if (stepSize && static_cast<float>(*stepSize) > 0.0f)
        m_settings.stepSize = static_cast<float>(*stepSize);

    // Compared at the end, so a mode forced off above is reported like one the user picked.
    if (m_settings != before)
        m_input.settings = m_settings;
}

CollisionInput CollisionReport::Poll()
{
    return std::exchange(m_input, {});
}

} // namespace Ostrel::UI
