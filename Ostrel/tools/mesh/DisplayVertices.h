#pragma once

/// Triangle lists for the tool program.

#include "Ostrel/geometry/MeshVertices.h"
#include "Ostrel/tools/PartAppearance.h"
#include "Ostrel/tools/ToolSection.h"

#include <glm/mat3x3.hpp>

#include <span>

namespace Ostrel
{

enum class PartGroup
{
    Tool,
    Holder,
};

/// The solids of the sections that belong to one group, in order.
std::vector<DisplayVertex> BuildPartGroupVertices(std::span<const ToolSection> sections, PartGroup group);

/// The host's own mesh of a part. Empty when its file cannot be read or an index is out of range.
std::vector<DisplayVertex> BuildPartMeshVertices(const HostPartMesh& mesh, const PartAppearance& appearance);

/// Appends the vertices, rotated and then moved.
void AppendPlacedVertices(std::vector<DisplayVertex>& out, std::span<const DisplayVertex> vertices,
                          const glm::dmat3& rotation, const glm::dvec3& translation);

PartClass GetPartClass(const DisplayVertex& vertex);
void SetPartClass(DisplayVertex& vertex, PartClass partClass);

} // namespace Ostrel
