#pragma once

#include "Ostrel/geometry/MeshVertices.h"
#include "Ostrel/tools/ToolRecord.h"

#include <map>
#include <utility>
#include <vector>

namespace Ostrel
{

/// The mount that a tool sits in: a mesh named by the host, or a holder of the machine's revolver.
struct ToolMeshSource
{
    std::vector<DisplayVertex> vertices;
    glm::dvec3 offset{0.0}; ///< Where the mount holds the tool.
    HostMatrix3 matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1};
};

enum class MountType : uint32_t
{
    OtherFacing = 0,
    Other = 1,
    TurnShankFacing = 2,
    TurnShank = 3,
    MillFacing = 4,
    Mill = 5,
    HostMesh = 6, ///< The host gave the tool a mount of its own.
};

/// The kind of revolver mount that a tool needs; never `HostMesh`.
MountType ClassifyMountType(const ToolTableEntry& entry);

/// The tool mounts of a machine's revolver. Empty when there is no machine.
struct RevolverMounts
{
    std::vector<ToolMeshSource> mounts;
    std::map<std::pair<MountType, uint32_t>, int32_t> indexBySlot; ///< The mount that serves a type in a slot.
    HostMatrix3 defaultOrientation = kDefaultMountOrientation;

    /// Null when no mount of that type fits the slot.
    const ToolMeshSource* Find(MountType type, uint32_t slot) const;
};

} // namespace Ostrel
