/*
 * Runs the cuts that the host queues, one at a time beside the toolpath's own, and holds on to the
 * finished ones. A cut goes from the queue to `StartNextHostCut`, and `CutHostCut` then advances
 * it, over several calls if the deadline demands it, until it is held or refused. After a refusal
 * `TakeRefusal` marks the held cuts, and the next `Restart` queues them again.
 */
#include "Ostrel/stock/cut/CutJobs.h"

namespace Ostrel
{

CutJobs::Ticket CutJobs::QueueHostCut(std::vector<QRX_API::Toolpath::LinearElement> elements, GPUTool cutter)
{
    m_waiting.push_back({std::move(elements), std::move(cutter), ++m_lastQueued});
    return m_lastQueued;
}

bool CutJobs::StartNextHostCut(const PassUniforms& pass)
{
    if (m_waiting.empty())
        return false;

    WaitingCut next = std::move(m_waiting.front());
    m_waiting.pop_front();
    // Read now, because the elements are moved away before the last use of the count.
    const std::size_t count = next.elements.size();
    if (count == 0)
    {
        EndHostCut(next.ticket);
        return false;
    }
    m_hostCutTicket = next.ticket;
    m_hostCut = std::make_unique<ToolpathCut>();
    m_hostCut->SetCutter(std::move(next.cutter));
    m_hostCut->SetToolpath(std::make_shared<Toolpath::GPUToolpath>(next.elements));
    // Its cutter has already gone to `m_hostCut`; `CutHostCut` brings it back before the cut is
    // held.
    m_hostCutSource = std::move(next);
    m_hostCut->SetToolLinks(std::vector<std::uint16_t>(count), std::vector<bool>(count), {});
    m_hostCut->RebuildTracks(pass);
    m_hostCutCancelled = false;
    return true;
}

void CutJobs::CancelHostCuts()
{
    m_waiting.clear();
    // The cut under way is only marked here; `DropCancelledHostCut` destroys it.
    m_hostCutCancelled = true;
    EndHostCut(m_lastQueued);
}

void CutJobs::RebuildTracks(const PassUniforms& pass)
{
    m_toolpathJob.RebuildTracks(pass);
    if (m_hostCut)
        m_hostCut->RebuildTracks(pass);
}

void CutJobs::Restart()
{
    m_holdsHostCut = false;
    m_toolpathJob.Restart();
    if (m_hostCut)
        m_hostCut->Restart();
    // They go ahead of the cuts still waiting, in their old order and with their old tickets.
    // Without a refusal they are dropped.
    if (std::exchange(m_cutHeldCutsAgain, false))
        m_waiting.insert(m_waiting.begin(), std::make_move_iterator(m_heldCuts.begin()),
                         std::make_move_iterator(m_heldCuts.end()));
    m_heldCuts.clear();
}

bool CutJobs::TakeRefusal()
{
    // A single `|`, so that both refusals are taken; `||` could leave the second one for the next
    // call.
    const bool refused = m_toolpathJob.TakeRefusal() | std::exchange(m_hostCutRefused, false);
    m_cutHeldCutsAgain |= refused;
    return refused;
}

void CutJobs::DropCancelledHostCut()
{
    if (m_hostCutCancelled)
        m_hostCut.reset();
}

bool CutJobs::CutHostCut(const TADF& field, const PassUniforms& pass, Clock::time_point deadline)
{
    if (!m_hostCut)
        return true;
    m_holdsHostCut = true;
    const bool cut = m_hostCut->CutBatches({field, pass}, {m_hostCut->ElementCount(), 0.0f}, deadline);
    // A refused cut is over at once: what it cut in part goes with the stock that is cut anew without it.
    const bool refused = m_hostCut->TakeRefusal();
    m_hostCutRefused |= refused;
    if (refused)
        m_refusedTickets.push_back(m_hostCutTicket);
    else if (cut)
    {
        // Taken back before `m_hostCut` is destroyed, so that the held cut is complete enough to
        // be queued again.
        m_hostCutSource.cutter = m_hostCut->TakeCutter();
        m_heldCuts.push_back(std::move(m_hostCutSource));
    }
    else
        return false;
    m_hostCut.reset();
    EndHostCut(m_hostCutTicket);
    return true;
}

} // namespace Ostrel
