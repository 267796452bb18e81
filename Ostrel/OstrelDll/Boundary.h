#pragma once

#include "Ostrel/host/ErrorList.h"
#include "Ostrel/render/Render.h"

#include <type_traits>

/// What every export passes through, so that no exception leaves the library and no call races with a frame.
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

/// As Guarded, with the view locked while `body` runs. A view that is null or closing gives `failure`. The requests
/// that the host left before come first, and what the body changed is published to the exports that do without the
/// lock before the lock is let go.
///
///     return WithView(view, -1, [&] { view->GotoLine(line); });
template <class Result, class Body>
Result WithView(Render* view, Result failure, Body&& body, ErrorSource source = ErrorSource()) noexcept
{
    if (!view)
        return failure;

    const FrameSignals::Call call(view->Signals());
    const std::lock_guard lock(view->Lock());
    if (view->IsClosing())
        return failure;
    const auto takeRequests = [view] { view->ApplyHostRequests(); };
    Guarded(0, takeRequests, source);
    const Result result = Guarded(failure, body, source);
    const auto publish = [view] { view->PublishReadings(); };
    if (!view->IsClosing())
        Guarded(0, publish, source);
    return result;
}

/// As Guarded, for a body that touches only what the view shares without its lock (HostShared.h, HostRequests.h,
/// PlaybackRequests.h): it never waits for a frame. A view that is null or closing gives `failure`.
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
