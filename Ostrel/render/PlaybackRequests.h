#pragma once

#include "Ostrel/Playback.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>

namespace Ostrel
{

class ToolpathData;

/// The playback position that the host asks for, between the export and the frame that takes it over. Exports leave a
/// request under the record's own mutex; the frame takes it at its start and wakes whoever waits for it at once, so
/// that a caller waits for that and for nothing else of the frame. Every wait ends when the view closes.
class PlaybackRequests
{
public:
    /// As the host gave it; converted to a share of the toolpath's time by the frame that takes it, with its toolpath.
    struct Request
    {
        double value = 0.0;
        ProgressMode mode = ProgressMode::TimeFraction;
    };

    /// Replaces the request that waits, if any. A caller that will wait for it gives the ticket that its request had
    /// among the host's requests (HostRequests), which are applied in the order of their tickets.
    void Leave(const Request& request, std::optional<uint64_t> ticket = std::nullopt);

    std::optional<Request> Pending() const;

    /// Takes the request that waits, if any: `apply` makes it the position, under the record's mutex, and returns
    /// whether it moved the position, which the waiting caller is then told. False when there was none.
    template <class Apply>
    bool Take(Apply&& apply)
    {
        {
            const std::lock_guard lock(m_mutex);
            if (!m_pending)
                return false;
            m_positionChanged = apply(*m_pending);
            m_pending.reset();
            m_taken = m_pendingTicket;
        }
        m_changed.notify_all();
        return true;
    }

    /// Waits until the frame has taken the request of `ticket`, or one that replaced it, and tells whether that moved
    /// the position; nothing when the view closes first.
    std::optional<bool> WaitForTake(uint64_t ticket);

    /// Ends every wait, now and later.
    void Close();

    /// Once a toolpath has come, requests wait for the frame; it does not go away again.
    void SetHasToolpath();
    bool HasToolpath() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<Request> m_pending;
    uint64_t m_pendingTicket = 0;   ///< The latest that a request left here had.
    uint64_t m_taken = 0;           ///< The ticket of the last request taken.
    bool m_positionChanged = false; ///< By the last request taken.
    bool m_hasToolpath = false;
    bool m_closed = false;
};

/// The share of the toolpath's time that a request stands for; nothing when it cannot be told.
std::optional<double> ToPosition(const PlaybackRequests::Request& request, const ToolpathData* toolpath);

} // namespace Ostrel
