#pragma once

#include "Ostrel/stock/cut/ToolpathCut.h"

#include <deque>
#include <memory>

namespace Ostrel
{

/// What a stock record cuts: the toolpath's job up to the record's target, and behind it the host's own cuts, one at a
/// time in the order in which they came. A host's cut stays in the field until the stock is next made anew, and the
/// toolpath stays as it is. Render thread only, but for the functions that say "no GL".
class CutJobs
{
public:
    using Clock = ToolpathCut::Clock;

    ToolpathCut& ToolpathJob() { return m_toolpathJob; }
    const ToolpathCut& ToolpathJob() const { return m_toolpathJob; }

    /// No GL. Queues the moves of a host's cut behind the others.
    void QueueHostCut(std::vector<QRX_API::Toolpath::LinearElement> elements, GPUTool cutter);

    bool HasWaitingHostCut() const { return !m_waiting.empty(); }

    /// No GL. Takes the first host's cut that waits, which becomes the one under way unless it has no moves. True when
    /// it does.
    bool StartNextHostCut(const PassUniforms& pass);

    /// No GL. The waiting host cuts go, and the one under way goes at the next `CutBatches`.
    void CancelHostCuts();

    /// The host's cut under way; null without one.
    const ToolpathCut* HostCut() const { return m_hostCut.get(); }

    /// The field holds a host's cut, whole or in part, since the last `Restart`.
    bool HoldsHostCut() const { return m_holdsHostCut; }

    /// No GL. Estimates the work of every job for the grid of the pass.
    void RebuildTracks(const PassUniforms& pass);

    /// For a field that holds the initial stock: the toolpath's job starts over, and so does the host's cut under way.
    void Restart();

    /// Drops the host's cut under way if it was cancelled.
    void DropCancelledHostCut();

    /// GL. Once the toolpath's job is at its target, cuts the host's cut under way on. True when none is left.
    bool CutHostCut(const TADF& field, const PassUniforms& pass, Clock::time_point deadline);

private:
    struct WaitingCut
    {
        std::vector<QRX_API::Toolpath::LinearElement> elements;
        GPUTool cutter;
    };

    ToolpathCut m_toolpathJob;
    std::deque<WaitingCut> m_waiting;
    std::unique_ptr<ToolpathCut> m_hostCut;
    bool m_hostCutCancelled = false;
    bool m_holdsHostCut = false;
};

} // namespace Ostrel
