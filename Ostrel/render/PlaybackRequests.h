#pragma once

#include "Ostrel/Playback.h"
#include "Ostrel/render/FrameTasks.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace Ostrel
{

class ToolpathData;

/// The playback position that the host asks for, between the export and the frame that takes it over. Exports leave a
/// request under the record's own mutex; the frame takes it at its start and completes the ticket of whoever waits for
/// it at once, so that a caller waits for that and for nothing else of the frame.
class PlaybackRequests
{
public:
    /// As the host gave it; converted to a share of the toolpath's time by the frame that takes it, with its toolpath.
    struct Request
    {
        double value = 0.0;
        ProgressMode mode = ProgressMode::TimeFraction;

        /// Of a caller that waits: completed when the frame takes this request, or one that replaced it, with whether
        /// that moved the position. May be null.
        std::shared_ptr<FrameTicket> taken;
    };

    /// Replaces the request that waits, if any; whoever waits for that one waits for this one now.
    void Leave(Request request);

    std::optional<Request> Pending() const;

    /// Takes the request that waits, if any: `apply` makes it the position, under the record's mutex, and returns
    /// whether it moved the position, which the waiting callers are then told. False when there was none.
    template <class Apply>
    bool Take(Apply&& apply)
    {
        std::vector<std::shared_ptr<FrameTicket>> waiting;
        bool changed = false;
        {
            const std::lock_guard lock(m_mutex);
            if (!m_pending)
                return false;
            changed = apply(*m_pending);
            m_pending.reset();
            waiting = std::exchange(m_waiting, {});
        }
        for (const std::shared_ptr<FrameTicket>& ticket : waiting)
            ticket->Complete(changed);
        return true;
    }

    /// Once a toolpath has come, requests wait for the frame; it does not go away again.
    void SetHasToolpath();
    bool HasToolpath() const;

private:
    mutable std::mutex m_mutex;
    std::optional<Request> m_pending;
    std::vector<std::shared_ptr<FrameTicket>> m_waiting; ///< For the pending request.
    bool m_hasToolpath = false;
};

/// The share of the toolpath's time that a request stands for; nothing when it cannot be told.
std::optional<double> ToPosition(const PlaybackRequests::Request& request, const ToolpathData* toolpath);

} // namespace Ostrel
