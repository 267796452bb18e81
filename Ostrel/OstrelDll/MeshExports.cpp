// Reads a mesh file on the host's thread; no view is involved.

#include "Ostrel/Meshes.h"

#include "Ostrel/OstrelDll/Boundary.h"
#include "Ostrel/geometry/Stl.h"
#include "Ostrel/host/Text.h"

using namespace Ostrel;

StlBounds OSV_AnalyseSTL(const char16_t* path)
{
    return Guarded(StlBounds{.failed = 1}, [&] { return GetStlBounds(FromHostText(path)); });
}
