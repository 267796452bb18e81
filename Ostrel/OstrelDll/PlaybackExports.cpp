// The playback's exports leave a request (HostRequests) for the next frame; OSV_SetProgress then waits, holding no
// lock, for that frame to take the position (PlaybackRequests), and for nothing else. The stop conditions are a record
// of their own under its own mutex, which the frame reads as it plays. None takes the view lock.

#include "Ostrel/Playback.h"

#include "Ostrel/OstrelDll/Boundary.h"

namespace Ostrel
{

OSV_API int32_t OSV_SetProgress(Render* view, double position, ProgressMode mode)
{
    const auto request = [&]
    {
        const bool restarted = view->SetProgressRequest(position, mode, true);
        return view->IsClosing() ? -1 : restarted;
    };
    return WithoutViewLock(view, -1, request);
}

OSV_API int32_t OSV_GotoLine(Render* view, uint32_t line)
{
    return WithoutViewLock(view, -1, [&] { view->Host().LeaveRequest(HostRequest::GotoLine{line}); });
}

OSV_API int32_t OSV_GotoEntity(Render* view, uint32_t entityId)
{
    return WithoutViewLock(view, -1, [&] { view->Host().LeaveRequest(HostRequest::GotoEntity{entityId}); });
}

OSV_API int32_t OSV_GotoCommand(Render* view, GotoTarget target)
{
    return WithoutViewLock(view, 1, [&] { view->Host().LeaveRequest(target); });
}

OSV_API int32_t OSV_UpdateSpeed(Render* view, double step)
{
    return WithoutViewLock(view, -1, [&] { view->Host().LeaveRequest(HostRequest::SpeedStep{step}); });
}

OSV_API int32_t OSV_SetStopConditions(Render* view, StopConditions conditions)
{
    return WithoutViewLock(view, -1, [&] { view->Host().SetStopConditions(conditions); });
}

OSV_API StopConditions OSV_GetStopConditions(Render* view)
{
    return WithoutViewLock(view, StopConditions(), [&] { return view->Host().GetStopConditions(); });
}

} // namespace Ostrel
