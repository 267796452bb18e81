#pragma once

#include "Ostrel/geometry/IndexedMesh.h"

namespace Ostrel
{

/// Faces whose normals differ by more than this many radians (about 30 degrees) meet at a sharp edge.
inline constexpr float kSharpEdgeAngle = 0.52f;

/// The creases of a mesh as a line list, two points each. Open borders give no line.
std::vector<glm::vec3> ComputeSharpEdges(const IndexedMesh& mesh);

} // namespace Ostrel
