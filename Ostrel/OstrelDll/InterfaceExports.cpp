// Units, decimals and commands are requests (HostRequests) for the next frame, and key bindings are tasks there; a
// question reads the readings, or asks the collision run itself whether it is under way. The strings and colour themes
// belong to the process, not to a view. None takes the view lock.

#include "Ostrel/Interface.h"

#include "Ostrel/OstrelDll/Boundary.h"
#include "Ostrel/host/ColorTheme.h"
#include "Ostrel/host/InputBindings.h"

namespace Ostrel
{

OSV_API UiStringTable OSV_GetStrings()
{
    return GetProcessLabels();
}

OSV_API int32_t OSV_SetStrings(UiStringTable table)
{
    return Guarded(-1, [&] { SetProcessLabels(table); });
}

OSV_API int32_t OSV_SetUnits(Render* view, uint32_t units)
{
    return WithoutViewLock(view, -1,
                           [&] { view->Host().LeaveRequest(HostRequest::Units{static_cast<MachineUnit>(units)}); });
}

OSV_API int32_t OSV_SetDecimals(Render* view, uint8_t decimals)
{
    return WithoutViewLock(view, -1, [&] { view->Host().LeaveRequest(HostRequest::Decimals{decimals}); });
}

OSV_API HostColorTheme OSV_GetColorTheme(int32_t theme)
{
    return IsBuiltInTheme(theme) ? BuiltInTheme(theme).GetHostColors() : HostColorTheme();
}

OSV_API int32_t OSV_SetColorTheme(HostColorTheme colors, int32_t theme)
{
    if (IsBuiltInTheme(theme))
        SetBuiltInThemeColors(theme, colors);
    return 0;
}

OSV_API int32_t OSV_AddKeyBinding(Render* view, KeyBinding binding)
{
    const auto add = [binding](InputBindings& bindings) { bindings.AddBinding(binding); };
    return WithoutViewLock(view, -1, [&] { view->LeaveTask(TaskOn<InputBindings>(add)); });
}

OSV_API int32_t OSV_ReleaseKeyBindings(Render* view)
{
    const auto release = [](InputBindings& bindings) { bindings.Clear(); };
    return WithoutViewLock(view, -1, [&] { view->LeaveTask(TaskOn<InputBindings>(release)); });
}

OSV_API uint8_t OSV_Question(Render* view, Question question)
{
    return WithoutViewLock(view, false, [&] { return view->PublishedAnswer(question); });
}

OSV_API int32_t OSV_Command(Render* view, Command command)
{
    return WithoutViewLock(view, 1, [&] { view->Host().LeaveRequest(command); });
}

} // namespace Ostrel
