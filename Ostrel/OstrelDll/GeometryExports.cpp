// The geometries' exports leave a task (HostRequests) for the next frame, with a copy of what the host passes when they
// do not wait for it; a creation that is not in the background and an update wait for their task alone, holding no
// lock. The getters wait for the tasks
// that change the geometries, then read the published snapshot of them; the precision's getter reads the readings, in
// which its setter's task is foreseen. None takes the view lock.

#include "Ostrel/Geometry.h"

#include "Ostrel/OstrelDll/Boundary.h"
#include "Ostrel/host/Text.h"
#include "Ostrel/render/ViewGeometries.h"

#include <algorithm>
#include <string_view>

using namespace Ostrel;

namespace
{

std::u16string_view IdOf(const GeometryRecord& record)
{
    return {record.id, std::ranges::find(record.id, u'\0')};
}

} // namespace

int OSV_CreateGeometries(Render* view, HostArray<GeometryRecord> geometries, bool background)
{
    const auto create = [&]
    {
        if (background)
        {
            auto copy = std::make_shared<const OwnedGeometries>(geometries);
            const auto add = [copy](ViewGeometries& target) { target.Create(copy->Records()); };
            view->LeaveTask(TaskOn<ViewGeometries>(add, Changes::Geometries));
            return;
        }
        // Returns once the files are read and the geometries placed; in the listener, once they are added.
        bool added = false;
        const auto settled = [&](ViewGeometries& target, bool last)
        {
            if (!std::exchange(added, true))
                target.Create(geometries);
            return last || target.Settled();
        };
        view->RunTaskUntilOn<ViewGeometries>(settled, Changes::Geometries);
    };
    return WithoutViewLock(view, 1, create);
}

HostArray<GeometryRecord> OSV_GetGeometries(Render* view)
{
    const auto read = [&]
    {
        return view->AwaitTasks(Changes::Geometries) ? ToHostArray(view->Host().GeometriesReading().Hand())
                                                     : HostArray<GeometryRecord>();
    };
    return WithoutViewLock(view, HostArray<GeometryRecord>(), read);
}

GeometryRecord OSV_GetGeometry(Render* view, const char16_t* id)
{
    const auto read = [&]
    {
        const std::u16string_view wanted = id ? std::u16string_view(id) : std::u16string_view();
        if (!view->AwaitTasks(Changes::Geometries))
            return GeometryRecord();
        // The host's geometries are found first, then the machine's components, also those without a mesh.
        const std::shared_ptr<const std::vector<GeometryRecord>> records =
            view->Host().FindableGeometriesReading().Get();
        const auto found = std::ranges::find(*records, wanted, IdOf);
        return found != records->end() ? *found : GeometryRecord();
    };
    return WithoutViewLock(view, GeometryRecord(), read);
}

int OSV_UpdateGeometry(Render* view, GeometryRecord geometry)
{
    // Whether a geometry of that id is known is told by the view, which derives ids that the host left out.
    const auto update = [&]
    {
        const auto apply = [&](ViewGeometries& target) { return target.Update(geometry); };
        return view->AskFrameOn<ViewGeometries>(apply, Changes::Geometries).value_or(false) ? 0 : 1;
    };
    return WithoutViewLock(view, 1, update);
}

int OSV_SelectGeometry(Render* view, const char16_t* id)
{
    const auto select = [&]
    {
        const auto apply = [name = FromHostText(id)](ViewGeometries& target) { target.Select(name); };
        view->LeaveTask(TaskOn<ViewGeometries>(apply, Changes::Geometries));
    };
    return WithoutViewLock(view, -1, select);
}

int OSV_RemoveGeometry(Render* view, const char16_t* id)
{
    const auto remove = [&]
    {
        const auto apply = [name = FromHostText(id)](ViewGeometries& target) { target.Remove(name); };
        view->LeaveTask(TaskOn<ViewGeometries>(apply, Changes::Geometries));
    };
    return WithoutViewLock(view, -1, remove);
}

int OSV_SetGeometryPrecision(Render* view, double precision, int32_t units)
{
    const auto apply = [precision, inInches = units != 0](HostUnits& target)
    { target.SetGeometryPrecision(precision, inInches); };
    FrameTask task = TaskOn<HostUnits>(apply);
    task.foresee = [precision](ViewReadings& readings) { readings.geometryPrecision = precision; };
    return WithoutViewLock(view, -1, [&] { view->LeaveTask(std::move(task)); });
}

double OSV_GetGeometryPrecision(Render* view)
{
    return WithoutViewLock(view, 0.0, [&] { return view->Host().Readings().geometryPrecision; });
}
