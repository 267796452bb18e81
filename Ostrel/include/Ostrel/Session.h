#pragma once

#include "Ostrel/Base.h"

namespace Ostrel
{

/// Writes everything that describes the view's simulation into one ".KorvaSimData" file: toolpath, tools, machine,
/// geometries and stock with their meshes, settings, labels, colours and camera. The user gets the same by holding the
/// left Ctrl key with S and E. The library does not read such a file back.
///
/// Blocks until the file is complete; only then does it replace an earlier one. Returns 0; -1 for a null argument, and
/// with an entry in the error list when the file cannot be written.
OSV_API std::int32_t OSV_ExportSimulation(Render* view, const char16_t* path);

} // namespace Ostrel
