// The toolpath and the tool table are copied on the host's thread and left as tasks (HostRequests) for the next frame;
// the mode and the operations shown are requests there. The tool table's getters wait for the tasks that change the
// tools, then read the published snapshots; the mode's getter reads the readings. None takes the view lock.

#include "Ostrel/Toolpath.h"

#include "Ostrel/OstrelDll/Boundary.h"
#include "Ostrel/Tools.h"
#include "Ostrel/tools/ToolTable.h"

namespace Ostrel
{

OSV_API int32_t OSV_SetToolpath(Render* view, const HostToolpath* toolpath)
{
    if (!toolpath)
        return -1;
    const auto leave = [&]
    {
        auto copy = std::make_shared<const OwnedToolpath>(*toolpath);
        view->Host().ExpectToolpath();
        view->LeaveTask({[copy](Render& target) { target.SetToolpath(copy->Record()); }, {}, Changes::Nothing});
    };
    return WithoutViewLock(view, -1, leave);
}

OSV_API int32_t OSV_SetToolpathMode(Render* view, ToolpathMode mode)
{
    return WithoutViewLock(view, -1, [&] { view->Host().LeaveRequest(mode); });
}

OSV_API ToolpathMode OSV_GetToolpathMode(Render* view)
{
    return WithoutViewLock(view, ToolpathMode::All, [&] { return view->Host().Readings().toolpathMode; });
}

OSV_API int32_t OSV_SetToolpathOperationVisibility(Render* view, uint32_t operation, bool visible)
{
    return WithoutViewLock(view, -1,
                           [&] {
                               view->Host().LeaveRequest(HostRequest::OperationVisibility{operation, visible});
                           });
}

OSV_API int32_t OSV_SetToolTable(Render* view, const HostToolTable* tools)
{
    if (!tools)
        return -1;
    const auto leave = [&]
    {
        auto copy = std::make_shared<const OwnedToolTable>(*tools);
        const uint8_t changes = Changes::Tools | Changes::Geometries;
        view->LeaveTask({[copy](Render& target) { target.SetToolTable(copy->Record()); }, {}, changes});
    };
    return WithoutViewLock(view, -1, leave);
}

OSV_API HostToolTable OSV_GetToolTable(Render* view)
{
    const auto read = [&]
    { return view->AwaitTasks(Changes::Tools) ? view->Host().ToolTableReading().Hand().Record() : HostToolTable(); };
    return WithoutViewLock(view, HostToolTable(), read);
}

OSV_API CompensationTable OSV_GetCompensationTable(Render* view)
{
    const auto read = [&]
    {
        if (!view->AwaitTasks(Changes::Tools))
            return CompensationTable();
        const std::vector<CompensationEntry>& entries = view->Host().CompensationReading().Hand();
        return CompensationTable{static_cast<uint32_t>(entries.size()), entries.empty() ? nullptr : entries.data()};
    };
    return WithoutViewLock(view, CompensationTable(), read);
}

} // namespace Ostrel
