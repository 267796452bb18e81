#include "Ostrel/Camera.h"

#include "Ostrel/OstrelDll/Boundary.h"
#include "Ostrel/camera/Camera.h"

#include <cmath>

namespace Ostrel
{
namespace
{

/// Lets `change` work on the view's camera, if it has one.
int32_t WithCamera(Render* view, auto change, ErrorSource source = ErrorSource())
{
    const auto body = [&]
    {
        if (Camera* camera = view->GetCamera())
            change(*camera);
    };
    return WithView(view, -1, body, source);
}

bool IsMove(double first, double second)
{
    return std::isfinite(first) && std::isfinite(second) && (first != 0.0 || second != 0.0);
}

} // namespace

OSV_API int32_t OSV_SetView(Render* view, StandardView standardView)
{
    return WithView(view, -1, [&] { view->SetView(standardView); });
}

OSV_API int32_t OSV_SetProjection(Render* view, Projection projection)
{
    return WithView(view, -1, [&] { view->SetProjection(projection); });
}

OSV_API int32_t OSV_PanView(Render* view, double dx, double dy)
{
    return WithCamera(view,
                      [&](Camera& camera)
                      {
                          if (IsMove(dx, dy))
                              camera.PanBy(dx, dy);
                      });
}

OSV_API int32_t OSV_RotateView(Render* view, double aboutRight, double aboutUp)
{
    return WithCamera(view,
                      [&](Camera& camera)
                      {
                          if (IsMove(aboutRight, aboutUp))
                              camera.Orbit(aboutRight, aboutUp);
                      });
}

OSV_API int32_t OSV_SetCamera(Render* view, const HostCameraAxes* axes, const HostViewPair* centre,
                              const HostViewPair* size)
{
    if (!axes || !centre || !size)
        return -1;
    return WithView(view, -1, [&] { view->SetCamera(*axes, *centre, *size); });
}

OSV_API int32_t OSV_SetCuttingPlane(Render* view, HostCuttingPlane plane)
{
    return WithView(view, -1, [&] { view->SetCuttingPlane(plane); });
}

OSV_API HostCuttingPlane OSV_GetCuttingPlane(Render* view)
{
    return WithoutViewLock(view, HostCuttingPlane(), [&] { return view->Readings().cuttingPlane; });
}

} // namespace Ostrel
