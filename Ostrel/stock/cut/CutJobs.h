#pragma once

#include "Ostrel/stock/cut/ToolpathCut.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>

namespace Ostrel
{

/// What a stock record cuts: the toolpath's job up to the record's target, and beside it the host's own cuts, one at a
/// time in the order in which they came. A host's cut stays in the field until the stock is next made anew, and the
/// toolpath stays as it is. Render thread only, but for the functions that say "no GL".
///
/// Each host's cut has a ticket, by which the host that queued it learns when it is over: cut to its end, cancelled,
/// refused, or overtaken by a stock made anew. Tickets grow in the order of the queue, so one number tells which are
/// over.
///
/// A job that refuses a tool has cut part of it, so the stock is cut anew without that tool: the toolpath's job from
/// its start, then the host's cuts that the field held whole. A refused host's cut is not cut again.
class CutJobs
{
public:
    using Clock = ToolpathCut::Clock;
    using Ticket = std::uint64_t;

    ToolpathCut& ToolpathJob() { return m_toolpathJob; }
    const ToolpathCut& ToolpathJob() const { return m_toolpathJob; }

    /// No GL. Queues the moves of a host's cut behind the others.
    Ticket QueueHostCut(std::vector<QRX_API::Toolpath::LinearElement> elements, GPUTool cutter);

    /// Whether nobody need wait for the host's cut of `ticket` any more.
    bool IsHostCutOver(Ticket ticket) const { return ticket <= m_lastOver; }

    /// Whether the host's cut of `ticket` was refused, and so left out of the stock.
    bool IsHostCutRefused(Ticket ticket) const
    {
        return std::ranges::find(m_refusedTickets, ticket) != m_refusedTickets.end();
    }

    /// No GL. The stock is made anew beneath the host's cuts: none queued so far is waited for. Each is still cut, on
    /// the new stock, in its turn.
    void EndHostCutWaits() { m_lastOver = m_lastQueued; }

    bool HasWaitingHostCut() const { return !m_waiting.empty(); }

    /// No GL. Takes the first host's cut that waits, which becomes the one under way unless it has no moves. True when
    /// it does.
    bool StartNextHostCut(const PassUniforms& pass);

    /// No GL. The waiting host cuts go, and the one under way goes at the next `CutBatches`; all are over.
    void CancelHostCuts();

    /// The host's cut under way; null without one.
    const ToolpathCut* HostCut() const { return m_hostCut.get(); }

    /// The field holds a host's cut, whole or in part, since the last `Restart`.
    bool HoldsHostCut() const { return m_holdsHostCut; }

    /// No GL. Estimates the work of every job for the grid of the pass.
    void RebuildTracks(const PassUniforms& pass);

    /// For a field that holds the initial stock: the toolpath's job starts over, and so does the host's cut under way.
    /// After a refusal the host's cuts that the field held whole wait to be cut again, ahead of the others.
    void Restart();

    /// Whether a job refused a tool since this was last asked, so that the stock must be cut anew without it.
    bool TakeRefusal();

    /// Drops the host's cut under way if it was cancelled.
    void DropCancelledHostCut();

    /// GL. Cuts the host's cut under way on, beside the toolpath's job. True when none is left, and the one that was
    /// under way is over.
    bool CutHostCut(const TADF& field, const PassUniforms& pass, Clock::time_point deadline);

private:
    struct WaitingCut
    {
        std::vector<QRX_API::Toolpath::LinearElement> elements;
        GPUTool cutter;
        Ticket ticket = 0;
    };

    void EndHostCut(Ticket ticket) { m_lastOver = std::max(m_lastOver, ticket); }

    ToolpathCut m_toolpathJob;
    std::deque<WaitingCut> m_waiting;
    std::unique_ptr<ToolpathCut> m_hostCut;
    WaitingCut m_hostCutSource;         ///< What the host's cut under way cuts, to be cut again after a refusal.
    std::vector<WaitingCut> m_heldCuts; ///< The host's cuts that the field holds whole since the last `Restart`.
    std::vector<Ticket> m_refusedTickets;
    Ticket m_hostCutTicket = 0; ///< Of the host's cut under way.
    Ticket m_lastQueued = 0;
    Ticket m_lastOver = 0;
    bool m_hostCutCancelled = false;
    bool m_holdsHostCut = false;
    bool m_hostCutRefused = false;
    bool m_cutHeldCutsAgain = false; ///< At the next `Restart`.
};

} // namespace Ostrel
