// The camera's exports leave a request (HostRequests) for the next frame and return, holding no lock while they wait
// for nothing; the request foresees its effect in the readings. The cutting plane's getter reads the readings. None
// takes the view lock.

#include "Ostrel/Camera.h"

#include "Ostrel/OstrelDll/Boundary.h"

#include <cmath>

namespace Ostrel
{
namespace
{

bool IsMove(double first, double second)
{
    return std::isfinite(first) && std::isfinite(second) && (first != 0.0 || second != 0.0);
}

/// Leaves `request` for the view's next frame, which moves its camera; a hidden view has none, and ignores it.
int32_t LeaveRequest(Render* view, HostRequest::Any request)
{
    return WithoutViewLock(view, -1, [&] { view->Host().LeaveRequest(std::move(request)); });
}

} // namespace

OSV_API int32_t OSV_SetView(Render* view, StandardView standardView)
{
    return LeaveRequest(view, standardView);
}

OSV_API int32_t OSV_SetProjection(Render* view, Projection projection)
{
    return LeaveRequest(view, projection);
}

OSV_API int32_t OSV_PanView(Render* view, double dx, double dy)
{
    return IsMove(dx, dy) ? LeaveRequest(view, HostRequest::Pan{dx, dy}) : WithoutViewLock(view, -1, [] {});
}

OSV_API int32_t OSV_RotateView(Render* view, double aboutRight, double aboutUp)
{
    return IsMove(aboutRight, aboutUp) ? LeaveRequest(view, HostRequest::Orbit{aboutRight, aboutUp})
                                       : WithoutViewLock(view, -1, [] {});
}

OSV_API int32_t OSV_SetCamera(Render* view, const HostCameraAxes* axes, const HostViewPair* centre,
                              const HostViewPair* size)
{
    if (!axes || !centre || !size)
        return -1;
    return LeaveRequest(view, HostRequest::CameraPlacement{*axes, *centre, *size});
}

OSV_API int32_t OSV_SetCuttingPlane(Render* view, HostCuttingPlane plane)
{
    return LeaveRequest(view, plane);
}

OSV_API HostCuttingPlane OSV_GetCuttingPlane(Render* view)
{
    return WithoutViewLock(view, HostCuttingPlane(), [&] { return view->Host().Readings().cuttingPlane; });
}

} // namespace Ostrel
