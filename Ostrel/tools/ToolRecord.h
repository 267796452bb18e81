#pragma once

#include "Ostrel/toolpath/ToolOrientation.h"
#include "Ostrel/tools/ToolSection.h"

#include <glm/mat3x3.hpp>

#include <array>
#include <string>
#include <vector>

namespace Ostrel
{

struct ToolMeshSource;

/// A 3 x 3 matrix in the host's order. Offsets read it by rows and meshes by columns, so every use says which.
using HostMatrix3 = std::array<double, 9>;

glm::dmat3 ByColumns(const HostMatrix3& values);
glm::dmat3 ByRows(const HostMatrix3& values);

/// How a tool sits in a mount unless the machine says otherwise.
constexpr HostMatrix3 kDefaultMountOrientation = {0, 0, 1, 0, -1, 0, 1, 0, 0};

/// One tool as the whole system knows it: cleaned profiles and placement. A plain value.
struct ToolRecord
{
    std::vector<ToolSection> sections;
    glm::dvec3 gaugeOffset{0.0}; ///< The point at which the tool is held, measured from the profile origin.
    glm::dvec3 mountOffset{0.0}; ///< The further offset that comes with a mesh source.
    HostMatrix3 mountOrientation = kDefaultMountOrientation;
    uint32_t key = 0;
    uint32_t toolNumber = 0;
    std::u16string name;
    ToolOrientation orientation; ///< Valid when the tool has a mesh source.
    ToolSection extraSection;    ///< The outline of the machine's spindle behind the tool; often empty.
    bool axisAlongY = true;      ///< Whether the tool's axis is profile y rather than profile x.
    ShapeParameters shape;       ///< Of the cutter.

    /// Refills the record from the host's definition, which is only read. Sections without area are dropped.
    void SetFromHostTool(const ToolTableEntry& entry, const ToolMeshSource* meshSource = nullptr,
                         const HostMatrix3& defaultOrientation = kDefaultMountOrientation);

    /// The first section of that part, else an empty section. A tool without a cutter cuts with its lowest part.
    const ToolSection& GetPartSection(ToolPart part) const;

    /// The profile point at which the topmost part is held. Sets `axisAlongY` when that part is not revolved.
    glm::vec2 ComputeGaugePoint(bool hasMeshSource);

    glm::dvec3 TotalOffset() const { return gaugeOffset + mountOffset; }
};

} // namespace Ostrel
