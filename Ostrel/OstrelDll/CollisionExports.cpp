// The collision run is started, stopped and read on the host's thread under the run's own lock; its start first waits,
// holding no lock, for the tasks before it. Its settings are requests (HostRequests) for the next frame, foreseen in
// the readings, from which their getters read. None takes the view lock.

#include "Ostrel/Collision.h"

#include "Ostrel/OstrelDll/Boundary.h"

using namespace Ostrel;

int OSV_RunCollisionDetection(Render* view)
{
    return WithoutViewLock(view, 1, [&] { return view->StartCollisionRunFromHost() ? 0 : -1; });
}

int OSV_AbortCollisionDetection(Render* view)
{
    return WithoutViewLock(view, 1, [&] { return view->AbortCollisionRunFromHost() ? 0 : -1; });
}

HostArray<CollisionReportItem> OSV_GetCollisionReport(Render* view)
{
    return WithoutViewLock(view, HostArray<CollisionReportItem>(), [&] { return view->HandCollisionReport(); });
}

int OSV_SetCollisionDetectionSettings(Render* view, CollisionDetectionSettings settings)
{
    return WithoutViewLock(view, -1, [&] { view->Host().LeaveRequest(settings); });
}

CollisionDetectionSettings OSV_GetCollisionDetectionSettings(Render* view)
{
    return WithoutViewLock(view, CollisionDetectionSettings(),
                           [&] { return view->Host().Readings().collisionDetection; });
}

int OSV_SetCollisionHighlightSettings(Render* view, CollisionHighlightSettings settings)
{
    return WithoutViewLock(view, -1, [&] { view->Host().LeaveRequest(settings); });
}

CollisionHighlightSettings OSV_GetCollisionHighlightSettings(Render* view)
{
    return WithoutViewLock(view, CollisionHighlightSettings(),
                           [&] { return view->Host().Readings().collisionHighlight; });
}
