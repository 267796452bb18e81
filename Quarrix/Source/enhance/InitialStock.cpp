/*
 * Copies a mesh into arrays of its own and reduces a transformed box to the simplest kind of
 * stock.
 */
#include "Quarrix/Source/enhance/InitialStock.h"

#include <algorithm>
#include <cmath>

namespace Qrx
{
namespace
{
constexpr double kLeastVolume = 1e-14;
/// Bounds whose volume differs by less than this share are the box itself.
constexpr double kAlignedTolerance = 1e-6;
constexpr uint32_t kNoNeighbor = 0xFFFFFFFF;

double VolumeOf(const AABB& box)
{
    const glm::dvec3 size = box.Size();
    return size.x * size.y * size.z;
}
} // namespace

PlacedMesh::PlacedMesh(const QRX_API::MeshView& mesh, const glm::mat4& placement)
    : vertices(mesh.vertices.size()), indices(mesh.indices.begin(), mesh.indices.end()),
      neighbors(mesh.neighbors.begin(), mesh.neighbors.end()), transform(placement)
{
    std::ranges::copy(std::as_bytes(mesh.vertices), std::as_writable_bytes(std::span(vertices)).begin());
    if (neighbors.size() != indices.size())
        neighbors.assign(indices.size(), kNoNeighbor);
}

InitialStock ClassifyBox(const AABB& box, const glm::mat4& transform)
{
    const double volume = VolumeOf(box);
    // Negated so that a NaN volume also gives no stock.
    if (!(volume > kLeastVolume))
        return {};

    const AABB bounds = box.Transformed(transform);
    // A unit cube turned by 45 degrees about z has bounds of volume 2, off by 1, and stays
    // oriented; turned by 90 degrees it matches its bounds. Scaling changes the ratio too.
    if (std::abs(VolumeOf(bounds) / volume - 1.0) > kAlignedTolerance)
        return OrientedBoxStock{box, transform};
    return bounds;
}
} // namespace Qrx
