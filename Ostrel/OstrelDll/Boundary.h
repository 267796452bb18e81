#pragma once

#include "Ostrel/host/ErrorList.h"
#include "Ostrel/render/Render.h"

#include <type_traits>

/// What every export passes through, so that no exception leaves the library and no call reaches a view that is
/// closing. No export called from a host thread takes the view lock: each reads and writes what the view shares with
/// host threads (HostSide.h), and one that needs a frame's work waits for that alone (FrameTasks.h). Called from the
/// host's listener, on the render thread between the frame's steps, an export that needs the frame's work takes the
/// lock and does that work at once.
namespace Ostrel
{

/// The result of `body`, or `failure` and an entry in the error list when it throws. A body without a result stands
/// for a call that returns 0 when it succeeds.
template <class Result, class Body>
Result Guarded(Result failure, Body&& body, ErrorSource source = ErrorSource()) noexcept
{
    try
    {
        if constexpr (std::is_void_v<std::invoke_result_t<Body>>)
        {
            body();
            return Result{};
        }
        else
            return body();
    }
    catch (...)
    {
        AddCurrentException(source);
        return failure;
    }
}

/// As Guarded, for a body that touches only what the view shares without its lock (HostShared.h, HostRequests.h,
/// PlaybackRequests.h), or waits for a frame through a task. A view that is null or closing gives `failure`.
///
///     return WithoutViewLock(view, 0.0, [&] { return view->Readings().geometryPrecision; });
template <class Result, class Body>
Result WithoutViewLock(Render* view, Result failure, Body&& body, ErrorSource source = ErrorSource()) noexcept
{
    if (!view)
        return failure;

    const FrameSignals::Call call(view->Signals());
    return view->IsClosing() ? failure : Guarded(failure, body, source);
}

} // namespace Ostrel
