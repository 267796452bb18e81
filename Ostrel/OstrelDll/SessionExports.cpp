// Writing a session reads the whole view: it takes the view lock, which it gives up while it writes.

#include "Ostrel/Session.h"

#include "Ostrel/OstrelDll/Boundary.h"
#include "Ostrel/host/Text.h"

namespace Ostrel
{

OSV_API std::int32_t OSV_ExportSimulation(Render* view, const char16_t* path)
{
    return path ? WithView(view, -1, [&] { view->ExportSessionData(ToPath(path)); }) : -1;
}

} // namespace Ostrel
