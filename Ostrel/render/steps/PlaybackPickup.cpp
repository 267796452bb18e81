/// Settling the playback position of a frame, from the host's request or the user's slider.
#include "Ostrel/render/Render.h"

#include "Ostrel/host/ErrorList.h"
#include "Ostrel/render/ProgressSections.h"
#include "Ostrel/render/steps/PlaybackPickup.h"
#include "Ostrel/stock/SimulationWorkspace.h"
#include "Ostrel/toolpath/ToolpathData.h"
#include "Ostrel/tools/ToolTable.h"
#include "Ostrel/ui/UIManager.h"

namespace Ostrel
{
namespace
{

/// Hosts recognise this error by its line.
constexpr uint32_t kCutRunningLine = 1994;

} // namespace

void Render::SetProgress()
{
    // A cancel wins over a position of the same frame, which waits for the next: the cancelled cut is reported first.
    if (std::exchange(m_playback.cancelled, false) || !GetToolpath())
        return;

    if (!std::exchange(m_playback.sectionsValid, true))
        UpdateProgressSections({*GetToolpath(), m_playback, m_settings, Tools(), *m_ui});

    // The host's request comes first, and where the user dragged the slider to follows a frame later.
    if (const std::optional<double> seek = m_ui->TakeSeek())
        m_playback.draggedTo = seek;
    if (TakePendingPosition() || !m_playback.draggedTo)
        return;
    m_playback.applied = std::exchange(m_playback.draggedTo, std::nullopt);
    m_ui->ShowPlaybackTime(*m_playback.applied);
    m_workspace->RequestCut();
}

bool Render::TakePendingPosition()
{
    std::optional<double> position;
    bool changed = false;
    const bool taken = m_host.Playback().Take(
        [&](const PlaybackRequests::Request& request)
        {
            position = ToPosition(request, GetToolpath());
            changed = position && m_playback.applied != position;
            // Whoever waits for the request is told once its position is the one applied.
            if (position)
                m_playback.applied = position;
            return changed;
        });
    if (!position)
        return taken;

    m_ui->ShowPlaybackTime(*position);

    if (!changed)
    {
        m_workspace->RepeatCutRequest();
        return true;
    }
    if (m_workspace->IsCutting())
        AddError("render", kCutRunningLine, "Render::SetProgress", u"A previous cut was already running");
    m_workspace->RequestCut();
    return true;
}

void UpdateProgressSections(const ProgressSectionMarks& parts)
{
    ProgressSections sections;
    if (parts.playback.sectionsShown)
    {
        const StockRemovalSettings& settings = parts.settings.Removal();
        sections = settings.colorByTool && !settings.colorByOperation
                       ? SectionsByTool(parts.toolpath, parts.tools.GetIdMap())
                       : SectionsByOperation(parts.toolpath, settings.colorByOperation);
    }
    parts.ui.SetProgressSections(sections.endTimes, std::move(sections.colors));
}

} // namespace Ostrel
