/// Settling the playback position of a frame, from the host's request or the user's slider.
#include "Ostrel/render/Render.h"

#include "Ostrel/host/ErrorList.h"
#include "Ostrel/render/ProgressSections.h"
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
    if (!m_toolpath)
        return;

    if (!std::exchange(m_playback.sectionsValid, true))
        UpdateProgressSections();

    const std::optional<double> seek = m_ui->TakeSeek();
    if (!TakePendingPosition() && seek)
    {
        m_playback.applied = seek;
        m_workspace->RequestCut();
    }
}

bool Render::TakePendingPosition()
{
    std::optional<double> position;
    bool changed = false;
    const bool taken = m_host.Playback().Take(
        [&](const PlaybackRequests::Request& request)
        {
            position = ToPosition(request, m_toolpath.get());
            changed = position && m_playback.applied != position;
            return changed;
        });
    if (!position)
        return taken;

    m_playback.applied = position;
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

void Render::UpdateProgressSections()
{
    ProgressSections sections;
    if (m_playback.sectionsShown)
    {
        const StockRemovalSettings& settings = m_removalSettings;
        sections = settings.colorByTool && !settings.colorByOperation
                       ? SectionsByTool(*m_toolpath, m_tools->GetIdMap())
                       : SectionsByOperation(*m_toolpath, settings.colorByOperation);
    }
    m_ui->SetProgressSections(sections.endTimes, std::move(sections.colors));
}

} // namespace Ostrel
