/*
 * Loads a library by its bare name, shares its handle between copies and looks up symbols in it.
 */
#include "Platform/SharedLibrary.h"

#include <dlfcn.h>

namespace Platform
{

SharedLibrary::SharedLibrary(const std::string& name)
{
    // "foo" loads libfoo.so. After a failure, lookups give null.
    if (void* handle = dlopen(("lib" + name + ".so").c_str(), RTLD_NOW | RTLD_LOCAL))
        m_handle.reset(handle, dlclose);
}

void* SharedLibrary::FindAddress(const char* symbol) const
{
    return m_handle ? dlsym(m_handle.get(), symbol) : nullptr;
}

} // namespace Platform
