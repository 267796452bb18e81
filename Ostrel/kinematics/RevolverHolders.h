#pragma once

#include "Ostrel/geometry/DisplayVertex.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Ostrel
{

/// The kind of tool that a revolver holder takes.
enum class HolderTypeCode : uint32_t
{
    OtherFace,
    Other,
    TurnShankFace,
    TurnShank,
    MillFace,
    Mill
};

/// The frame of a tool that points radially out of a revolver.
inline const glm::dmat3 kRadialMountFrame{0.0, 0.0, 1.0, 0.0, -1.0, 0.0, 1.0, 0.0, 0.0};

/// One mesh file of a holder.
struct HolderModel
{
    std::string path;
    glm::vec3 colour{0.0f};
};

/// A holder that carries a tool in a revolver slot.
struct ToolHolder
{
    std::vector<DisplayVertex> displayVertices; ///< Built from `models` when the machine's meshes are loaded.
    glm::dvec3 mountPosition{0.0};
    glm::dmat3 toolFrame = kRadialMountFrame;
    HolderTypeCode type = HolderTypeCode::Other;
    std::string id;
    std::vector<HolderModel> models;
    std::vector<int32_t> compatibleSlots;
};

/// The holders of a machine's revolver, and which one serves each kind of tool in each slot.
struct RevolverHolders
{
    std::vector<ToolHolder> holders;
    std::map<std::pair<HolderTypeCode, uint32_t>, uint32_t> holderIndex; ///< (type, slot) to index into `holders`.
    glm::dmat3 mountFrame = kRadialMountFrame;                           ///< The default tool orientation.

    /// The holder for a tool of `type` in `slot`, or null.
    const ToolHolder* Find(HolderTypeCode type, uint32_t slot) const
    {
        const auto found = holderIndex.find({type, slot});
        return found != holderIndex.end() && found->second < holders.size() ? &holders[found->second] : nullptr;
    }
};

/// The holders that the host put into slots: slot number to index into `RevolverHolders::holders`.
using SlotAssignments = std::map<uint32_t, uint32_t>;

} // namespace Ostrel
