#include "Ostrel/Collision.h"

#include "Ostrel/OstrelDll/Boundary.h"

using namespace Ostrel;

int OSV_RunCollisionDetection(Render* view)
{
    return WithView(view, 1, [&] { return view->StartCollisionDetection() ? 0 : -1; });
}

int OSV_AbortCollisionDetection(Render* view)
{
    return WithView(view, 1, [&] { return view->AbortCollisionDetection() ? 0 : -1; });
}

HostArray<CollisionReportItem> OSV_GetCollisionReport(Render* view)
{
    return WithView(view, HostArray<CollisionReportItem>(), [&] { return ToHostArray(view->GetCollisionReport()); });
}

int OSV_SetCollisionDetectionSettings(Render* view, CollisionDetectionSettings settings)
{
    return WithView(view, -1, [&] { view->SetCollisionDetectionSettings(settings); });
}

CollisionDetectionSettings OSV_GetCollisionDetectionSettings(Render* view)
{
    return WithoutViewLock(view, CollisionDetectionSettings(), [&] { return view->Readings().collisionDetection; });
}

int OSV_SetCollisionHighlightSettings(Render* view, CollisionHighlightSettings settings)
{
    return WithoutViewLock(view, -1, [&] { view->LeaveRequest(settings); });
}

CollisionHighlightSettings OSV_GetCollisionHighlightSettings(Render* view)
{
    return WithoutViewLock(view, CollisionHighlightSettings(), [&] { return view->Readings().collisionHighlight; });
}
