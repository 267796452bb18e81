#pragma once

#include "Quarrix/Source/turning/TurningProfile.h"

namespace Qrx
{

/// Appends the surface that one path of a profile makes about the axis through `axis`, in 64 sectors. Every triangle
/// has three vertices of its own, with smooth normals and the sweep index of its segment. Adds no instance data.
void RevolveAndTriangulateMeshFromContour(const Clipping::PathD& path, std::span<const uint32_t> sweepIndices,
                                          const glm::vec3& axis, QRX_API::StockModel::Arrays& model);

} // namespace Qrx
