#pragma once

#include <memory>
#include <string>

namespace Platform
{

/// A library loaded at run time; it is unloaded with the last copy.
class SharedLibrary
{
public:
    /// Loads "name.dll" or "libname.so" from where the system looks for installed libraries.
    explicit SharedLibrary(const std::string& name);

    bool IsLoaded() const { return m_handle != nullptr; }

    /// The exported function of that name, or null. It is valid while the library is loaded.
    template <class Function>
    Function* Find(const char* symbol) const
    {
        return reinterpret_cast<Function*>(FindAddress(symbol));
    }

private:
    void* FindAddress(const char* symbol) const;

    std::shared_ptr<void> m_handle;
};

} // namespace Platform
