// The library's life, its views and its error list. Creating and closing a view run on the host's thread and start or
// join the render thread; the listener is swapped atomically, and the window handle and the GL description are fixed
// once the view has started.

#include "Ostrel/Library.h"

#include "Ostrel/OstrelDll/Boundary.h"
#include "Ostrel/host/Text.h"
#include "Platform/System.h"
#include "Platform/WindowSystem.h"
#include "Quarrix/Source/gl/Diagnostics.h"
#include "Quarrix/Source/gl/LoopBudget.h"

#include <algorithm>

namespace Ostrel
{
namespace
{

constexpr int32_t kVersion = 36;
constexpr int32_t kMinorVersion = 2;

/// Makes one call fail, so that a host can test how it copes.
class FaultSwitch
{
public:
    constexpr FaultSwitch(const char* key, int errorCode) : m_key(key), m_errorCode(errorCode) {}

    /// False when the key is not this switch's.
    bool Set(std::string_view key, bool armed)
    {
        if (key == m_key)
            m_armed = armed;
        return key == m_key;
    }

    /// True, with an entry in the error list, when it was armed.
    bool Trip()
    {
        const bool armed = m_armed.exchange(false);
        if (armed)
            OnGlfwError(m_errorCode, m_key);
        return armed;
    }

private:
    const char* m_key;
    int m_errorCode;
    std::atomic<bool> m_armed = false;
};

FaultSwitch initFault("OSV_InitOpenGL_force_error", 999000);
FaultSwitch createViewFault("OSV_CreateView_force_error", 999001);

/// By Hint.
std::array<std::atomic<bool>, 3> hints;

bool IsOn(Hint hint)
{
    return hints[static_cast<size_t>(hint)];
}

int32_t UnknownKey(const Render* view)
{
    return view ? -2 : -1;
}

void OnGeometryLibraryError(const std::string& message, const std::source_location& where)
{
    AddError(message, ErrorSource(where.function_name(), where.file_name(), where.line()));
}

bool StartLibrary()
{
    if (initFault.Trip())
        return false;

    Platform::SetErrorHandler(OnGlfwError);
    Qrx::SetErrorHandler(OnGeometryLibraryError);
    Platform::ReturnLargeFreedBlocksToTheSystem();
    return Platform::StartWindowSystem();
}

Render* CreateView(WindowHandle hostWindow)
{
    if (createViewFault.Trip() || !Platform::IsWindowSystemRunning())
        return nullptr;

    const ViewHints viewHints{.offscreenPresentation = IsOn(Hint::OffscreenPresentation),
                              .toolAxisIsDirection = IsOn(Hint::ToolAxisIsDirection),
                              .hidden = IsOn(Hint::HiddenWindow)};
    auto view = std::make_unique<Render>(hostWindow, viewHints);
    return view->StartView() ? view.release() : nullptr;
}

void CloseView(Render* view)
{
    if (view && view->Channels().IsNotifyingOnThisThread())
        throw std::logic_error("A view cannot be closed from inside its listener");
    delete view;
    // Its threads are gone, and the free memory in their arenas would wait for threads that may never come.
    Platform::ReleaseFreeMemory();
}

const char16_t* DuplicateAsWide(const std::string& text)
{
    return text.empty() ? nullptr : NewHostText(MultiByteToWide(text));
}

} // namespace

OSV_API int32_t OSV_InitOpenGL()
{
    return Guarded(false, StartLibrary);
}

OSV_API void OSV_TerminateOpenGL()
{
    Platform::StopWindowSystem();
}

OSV_API ErrorArray OSV_GetErrors()
{
    return Guarded(ErrorArray(), TakeErrors);
}

OSV_API void OSV_DestroyErrors(ErrorArray errors)
{
    DestroyErrors(errors);
}

OSV_API int32_t OSV_SetInt(Render* view, const char* key, int32_t value)
{
    const std::string_view name = key ? key : "";
    if (name == "ERROR_FAIL")
        return Guarded(-1, [] { AddError("OstrelDll", __LINE__, "OSV_SetInt", u"OSV_SetInt called with ERROR_FAIL"); });

    if (name == "LoopBudget")
    {
        Qrx::LoopBudget::SetProcessBudget(static_cast<std::uint32_t>(std::max(value, 0)));
        return 0;
    }

    const bool known = initFault.Set(name, value) || createViewFault.Set(name, value) || name == "ActivateAssertions";
    return known ? 0 : UnknownKey(view);
}

OSV_API int32_t OSV_GetInt(Render* view, const char* key)
{
    const std::string_view name = key ? key : "";
    if (name == "version")
        return kVersion;
    return name == "minor_version" ? kMinorVersion : UnknownKey(view);
}

OSV_API int32_t OSV_Hint(Hint kind, int32_t value)
{
    if (const auto index = static_cast<size_t>(kind); index < hints.size())
        hints[index] = value >= 1;
    return 0;
}

OSV_API Render* OSV_CreateView(WindowHandle hostWindow)
{
    return Guarded<Render*>(nullptr, [&] { return CreateView(hostWindow); });
}

OSV_API int32_t OSV_CloseView(Render* view)
{
    return Guarded(-1, [&] { CloseView(view); });
}

OSV_API void OSV_SetCallbackListener(Render* view, CallbackListener* listener)
{
    if (view)
        view->Channels().SetListener(listener);
}

OSV_API int32_t OSV_GetWindowHandle(Render* view, WindowHandle* window)
{
    // The window stays the same while the view lives, so this needs no frame.
    if (view && window)
        *window = view->GetWindowHandle();
    return 0;
}

OSV_API GLInfo OSV_GetGLInfo(Render* view)
{
    const auto copy = [&]
    {
        const auto& [vendor, renderer, version] = view->GetGlDescription();
        return GLInfo{DuplicateAsWide(vendor), DuplicateAsWide(renderer), DuplicateAsWide(version)};
    };
    return view ? Guarded(GLInfo(), copy) : GLInfo();
}

OSV_API void OSV_DestroyGLInfo(GLInfo info)
{
    delete[] info.vendor;
    delete[] info.renderer;
    delete[] info.version;
}

} // namespace Ostrel
