/// The machine: its definition, its models, and where the workpiece sits on it.
///
/// A view starts with an empty machine, which only places the tool. `docs/machines.md` describes the definition.
#pragma once

#include "Ostrel/Base.h"
#include "Ostrel/Meshes.h"

#include <cstddef>
#include <cstdint>

namespace Ostrel
{

/// The JSON layout of a machine definition.
enum class DefinitionLayout : uint32_t
{
    Definition = 0,       ///< "Head", "Table" and "Models" at the root.
    MachineDefinition = 1 ///< Part groups below "MachineDefinition" or "MachineDefinitionLocked".
};

enum class MachineUnit : uint32_t
{
    Metric = 0,
    Imperial = 1
};

/// What a machine model belongs to.
enum class MachineGroup : uint32_t
{
    None = 0, ///< In records that are not machine parts.
    Base = 1,
    Head = 2,
    Table = 3
};

/// How a machine model is placed. Models that are not fixed stay out of the scene until the host shows them with
/// `OSV_UpdateGeometry`.
enum class MountingCode : uint32_t
{
    Fixed = 0,
    Adjustable = 1, ///< The host places it.
    Tailstock = 2   ///< It follows the far end of the stock.
};

/// One model file of a machine, handed over in memory. Nothing is kept after the call.
struct HostMachineModel
{
    const uint8_t* bytes = nullptr; ///< The file: STL, binary or ASCII, or an `.idxlist` blob.
    uint32_t byteCount = 0;
    const char16_t* path = nullptr;         ///< Matched with the definition's paths: whole, else by file name.
    const SimTriangle* triangles = nullptr; ///< Used in place of the bytes when `triangleCount` is not 0.
    uint32_t triangleCount = 0;
    uint64_t reserved = 0;
};
static_assert(sizeof(HostMachineModel) == 48 && offsetof(HostMachineModel, byteCount) == 8 &&
              offsetof(HostMachineModel, path) == 16 && offsetof(HostMachineModel, triangles) == 24 &&
              offsetof(HostMachineModel, triangleCount) == 32);

/// Where the workpiece's zero sits in the coordinates of the machine's table, in the view's units.
struct MachineOrigin
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};
static_assert(sizeof(MachineOrigin) == 12);

/// A rotation from machine coordinates to the scene, whose y axis points up on screen.
struct AxisTransformation
{
    double m[9] = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0}; ///< Row by row.
};
static_assert(sizeof(AxisTransformation) == 72);

} // namespace Ostrel

/// Replaces the machine by the one that the JSON text `definition` describes, and moves the machine origin to its
/// table centre. `unit` applies when the definition names none. The models follow with `OSV_LoadMachineModels` or
/// `OSV_LoadMachineModelsPath`. A malformed definition gives an empty machine and an entry in the error list, and, as
/// in a new view, no machine origin. Returns 0, or 1 for a null view.
OSV_API int OSV_CreateMachine(Ostrel::Render* view, const char16_t* definition, Ostrel::DefinitionLayout layout,
                              Ostrel::MachineUnit unit);

/// Like `OSV_CreateMachine`, from the file "Definition.json" of `folder`, which must end with a separator. The next
/// frame loads the models from the same folder, with those that its "config.json" adds.
OSV_API int OSV_LoadMachine(Ostrel::Render* view, const char16_t* folder, Ostrel::DefinitionLayout layout,
                            Ostrel::MachineUnit unit);

/// Loads "BlankDefinition.json" from the working folder or from beside the executable; without that file, the empty
/// machine. Returns 0, or 1 for a null view.
OSV_API int OSV_CreateDefaultMachine(Ostrel::Render* view, Ostrel::MachineUnit unit);

/// Builds the machine's parts from files in memory; blocks until they are parsed, then posts the progress message
/// with task 1. Returns 0, or 1 for a null view.
OSV_API int OSV_LoadMachineModels(Ostrel::Render* view, Ostrel::HostArray<Ostrel::HostMachineModel> models);

/// Like `OSV_LoadMachineModels`, from the folder that `path` names once the extension of its last name is cut off:
/// "mills/vmc.json" and "mills/vmc" both read "mills/vmc/".
OSV_API int OSV_LoadMachineModelsPath(Ostrel::Render* view, const char16_t* path);

/// Puts holder `holders[i]` (an index into the revolver's "Mounts") into slot `slots[i]`, for the slots that no tool
/// of the table occupies. Replaces all earlier assignments. Returns 0, or -1 for a null view.
OSV_API int OSV_MountMachineSlots(Ostrel::Render* view, uint32_t count, const uint32_t* holders, const uint32_t* slots);

/// Moves the workpiece on the table. Toolpaths are in the table's coordinates, so from now
/// on the stock is cut by the toolpath minus this origin: an origin that is not where the host's toolpath expects the
/// workpiece leaves the stock uncut and the collision report empty. Loading a machine sets it to the machine's table
/// centre. Returns 0, or -1 for a null argument.
OSV_API int OSV_SetMachineOrigin(Ostrel::Render* view, const Ostrel::MachineOrigin* origin);

/// The table centre of the machine's definition; zero for a null view.
OSV_API Ostrel::MachineOrigin OSV_SuggestMachineOrigin(Ostrel::Render* view);

/// The origin last set, else the suggested one; zero for a null view. Until an origin is set or a machine definition is
/// read none applies, whatever this returns: setting the returned value then moves the toolpath against the stock.
OSV_API Ostrel::MachineOrigin OSV_GetMachineOrigin(Ostrel::Render* view);

/// Overrides the orientation of this machine and of those loaded later. Returns 0, or -1 for a null argument.
OSV_API int OSV_SetAxisTransformation(Ostrel::Render* view, const Ostrel::AxisTransformation* transformation);

/// Sets the folder, for the whole process, below which the cache "Machines/OptimizedMeshes" is expired; an empty
/// folder restores the default. Returns 0, or -1 for a null view.
OSV_API int OSV_SetDataFolder(Ostrel::Render* view, const char16_t* folder);
