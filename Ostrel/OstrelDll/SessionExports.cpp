// Writing a session reads the whole view: a task takes its snapshot in the next frame, which the export waits for
// holding no lock, and then packs and writes it on the host's thread.

#include "Ostrel/Session.h"

#include "Ostrel/OstrelDll/Boundary.h"
#include "Ostrel/host/Text.h"

namespace Ostrel
{

OSV_API std::int32_t OSV_ExportSimulation(Render* view, const char16_t* path)
{
    return path ? WithoutViewLock(view, -1, [&] { return view->SaveSession(ToPath(path)) ? 0 : -1; }) : -1;
}

} // namespace Ostrel
