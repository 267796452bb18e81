#include "Platform/SharedLibrary.h"

#include "Platform/win32/Win32.h"

namespace Platform
{

SharedLibrary::SharedLibrary(const std::string& name)
{
    // Only the system's search path: never the host's current folder, where anyone may have put a file of that name.
    const std::wstring file = Win32::Widen(name + ".dll");
    if (HMODULE module = LoadLibraryExW(file.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DEFAULT_DIRS))
        m_handle.reset(module, [](void* library) { FreeLibrary(static_cast<HMODULE>(library)); });
}

void* SharedLibrary::FindAddress(const char* symbol) const
{
    return Win32::FindFunction<void>(static_cast<HMODULE>(m_handle.get()), symbol);
}

} // namespace Platform
