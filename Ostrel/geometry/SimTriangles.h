#pragma once

#include "Ostrel/Meshes.h"
#include "Ostrel/geometry/IndexedMesh.h"

#include <glm/mat4x4.hpp>

namespace Ostrel
{

/// The host's record of a triangle, with each corner at transform * p + offset.
SimTriangle MakeSimTriangle(const std::array<glm::vec3, 3>& corners, uint8_t flag, const glm::vec3& offset,
                            const glm::mat4& transform);

TriangleSoup SimTrianglesToSoup(std::span<const SimTriangle> triangles);

/// Replaces `positions` by all corners in order, and `indices` by 0, 1, 2 and so on.
void SimTrianglesToLists(std::vector<glm::vec3>& positions, std::vector<uint32_t>& indices,
                         std::span<const SimTriangle> triangles);

} // namespace Ostrel
