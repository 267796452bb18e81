#pragma once

#include "Ostrel/host/MessageSink.h"

#include <atomic>
#include <map>
#include <mutex>

namespace Ostrel
{

class ViewLock;

/// A view's two ways of reporting: the host's listener and window messages. Both may be used from any thread, and stay
/// the same objects for the view's life, whichever listener the host sets.
class HostChannels final : public CallbackListener
{
public:
    /// Without a host window, messages feed the view's own progress bar.
    HostChannels(WindowHandle hostWindow, ViewLock& lock);

    void SetListener(CallbackListener* listener) { m_listener = listener; }

    /// Calls the host's listener on this thread; under the view lock, as soon as that is released.
    void Notify(ListenerCode code, int32_t value) override;

    /// Whether the calling thread is inside a call of the host's listener by this view.
    bool IsNotifyingOnThisThread() const;

    const MessageSink& Sink() const { return m_sink; }

    /// The latest percentage of each progress-bar task that reported since the last call.
    std::map<uint32_t, uint32_t> TakeProgress();

private:
    void CallListener(ListenerCode code, int32_t value) const;
    void ForwardProgress(uint32_t message, uint64_t kind, int64_t percent);

    ViewLock& m_lock;
    std::atomic<CallbackListener*> m_listener = nullptr;
    MessageSink m_sink;

    std::mutex m_progressMutex;
    std::map<uint32_t, uint32_t> m_progress;
};

} // namespace Ostrel
