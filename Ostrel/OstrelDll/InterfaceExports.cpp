#include "Ostrel/Interface.h"

#include "Ostrel/OstrelDll/Boundary.h"
#include "Ostrel/host/ColorTheme.h"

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
    return WithView(view, -1, [&] { view->SetUnits(static_cast<MachineUnit>(units)); });
}

OSV_API int32_t OSV_SetDecimals(Render* view, uint8_t decimals)
{
    return WithoutViewLock(view, -1, [&] { view->LeaveRequest(HostRequest::Decimals{decimals}); });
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
    return WithView(view, -1, [&] { view->Bindings().AddBinding(binding); });
}

OSV_API int32_t OSV_ReleaseKeyBindings(Render* view)
{
    return WithView(view, -1, [&] { view->Bindings().Clear(); });
}

OSV_API uint8_t OSV_Question(Render* view, Question question)
{
    return WithoutViewLock(view, false, [&] { return view->PublishedAnswer(question); });
}

OSV_API int32_t OSV_Command(Render* view, Command command)
{
    if (IsSwitchCommand(command))
        return WithoutViewLock(view, 1, [&] { view->LeaveRequest(command); });
    return WithView(view, 1, [&] { view->RunCommand(command); });
}

} // namespace Ostrel
