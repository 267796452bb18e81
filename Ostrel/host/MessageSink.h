#pragma once

#include "Ostrel/View.h"

#include <functional>

namespace Ostrel
{

/// Carries a view's messages to its host window, or to its own progress bar. Callable from any thread; may be empty.
using MessageSink = std::function<void(uint32_t message, uint64_t wParam, int64_t lParam)>;

/// Sends a task message, unless the sink is empty.
inline void ReportTask(const MessageSink& sink, TaskKind kind, int64_t value = 0)
{
    if (sink)
        sink(kTaskMessage, static_cast<uint64_t>(kind), value);
}

/// Calls the listener, unless there is none.
inline void NotifyListener(CallbackListener* listener, ListenerCode code, int32_t value)
{
    if (listener)
        listener->Notify(code, value);
}

} // namespace Ostrel
