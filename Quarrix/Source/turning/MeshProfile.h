/// The turning profile of a stock that is given as a mesh, with the matrix that places it.
#pragma once

#include "Quarrix/Source/turning/TurningProfile.h"

#include <optional>

namespace Qrx
{

/// The outline of a mesh that is a body of revolution about an axis parallel to z, with facets of at most 20 degrees,
/// and whose section is one path. Nothing for any other mesh.
std::optional<TurningProfile> GetMeshTurningProfile(const QRX_API::MeshView& mesh, const glm::mat4& transform);

inline bool MeshFormsTurningProfile(const QRX_API::MeshView& mesh, const glm::mat4& transform)
{
    return GetMeshTurningProfile(mesh, transform).has_value();
}

/// The approximate profile that any mesh has: its z range, out to the farthest side of its bounds.
TurningProfile GetMeshBoundsProfile(const QRX_API::MeshView& mesh, const glm::mat4& transform);

} // namespace Qrx
