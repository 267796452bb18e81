#include "Ostrel/Toolpath.h"

#include "Ostrel/OstrelDll/Boundary.h"
#include "Ostrel/Tools.h"
#include "Ostrel/tools/ToolTable.h"

namespace Ostrel
{

OSV_API int32_t OSV_SetToolpath(Render* view, const HostToolpath* toolpath)
{
    return toolpath ? WithView(view, -1, [&] { view->SetToolpath(*toolpath); }) : -1;
}

OSV_API int32_t OSV_SetToolpathMode(Render* view, ToolpathMode mode)
{
    return WithoutViewLock(view, -1, [&] { view->LeaveRequest(mode); });
}

OSV_API ToolpathMode OSV_GetToolpathMode(Render* view)
{
    return WithoutViewLock(view, ToolpathMode::All, [&] { return view->Readings().toolpathMode; });
}

OSV_API int32_t OSV_SetToolpathOperationVisibility(Render* view, uint32_t operation, bool visible)
{
    return WithoutViewLock(view, -1, [&] { view->LeaveRequest(HostRequest::OperationVisibility{operation, visible}); });
}

OSV_API int32_t OSV_SetToolTable(Render* view, const HostToolTable* tools)
{
    return tools ? WithView(view, -1, [&] { view->SetToolTable(*tools); }) : -1;
}

OSV_API HostToolTable OSV_GetToolTable(Render* view)
{
    return WithView(view, HostToolTable(), [&] { return view->Tools().GetToolTable(); });
}

OSV_API CompensationTable OSV_GetCompensationTable(Render* view)
{
    return WithView(view, CompensationTable(), [&] { return view->Tools().GetCompensationTable(); });
}

} // namespace Ostrel
