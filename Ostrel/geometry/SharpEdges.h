#pragma once

#include "Ostrel/geometry/IndexedMesh.h"

namespace Ostrel
{

/// Whether two faces' unit normals differ by more than 0.52 rad, about 30 degrees. Never when one is not finite.
bool IsSharpEdge(const glm::vec3& normal, const glm::vec3& otherNormal);

/// The creases of a mesh as a line list, two points each. Open borders give no line.
std::vector<glm::vec3> ComputeSharpEdges(const IndexedMesh& mesh);

} // namespace Ostrel
