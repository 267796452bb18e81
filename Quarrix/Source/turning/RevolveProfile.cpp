/*
 * Makes triangles of a closed path of (axial, radial) points by turning each segment, the one from
 * the last point to the first included, about an axis parallel to z. Each corner is added to
 * indices, vertices and vertexData together, so the three grow in step. Corners are numbered from
 * the vertices already there, so several paths can go into one model.
 */
#include "Quarrix/Source/turning/RevolveProfile.h"

#include "Quarrix/Source/compute/ScopedGpuTimer.h"
#include "Quarrix/Source/math/PackedNormal.h"

#include <array>

namespace Qrx
{
namespace
{

constexpr int kSectors = 64;

/// A little short of a 64th turn; the last sector closes the ring.
constexpr float kSectorAngle = 2.0f * 3.1415f / kSectors;

} // namespace

void RevolveAndTriangulateMeshFromContour(const Clipping::PathD& path, std::span<const uint32_t> sweepIndices,
                                          const glm::vec3& axis, QRX_API::StockModel::Arrays& model)
{
    const ScopedGpuTimer timer("RevolveAndTriangulateMeshFromContour");
    std::array<glm::vec2, kSectors> radials;
    for (int k = 0; k < kSectors; ++k)
        radials[k] = {std::cos(k * kSectorAngle), std::sin(k * kSectorAngle)};

    const ScopedGpuTimer triangleTimer("RevolveAndTriangulateMeshFromContourPara");
    for (std::size_t i = 0; i < path.size(); ++i)
    {
        const glm::dvec2 a = path[i];
        const glm::dvec2 b = path[(i + 1) % path.size()];
        // The material lies left of a to b, so the normal points right: a bar's wall from (10, 5)
        // to (0, 5) has along = (-1, 0), and its normal is the radial itself, outwards.
        const glm::vec2 along = glm::normalize(b - a);
        const auto addCorner = [&](const glm::vec2& point, int sector)
        {
            // Sector 64 wraps to radial 0, so the ring closes without a gap although the angle is
            // rounded.
            const glm::vec2 radial = radials[sector % kSectors];
            const glm::vec2 xy = glm::vec2(axis) + point.y * radial;
            model.indices.push_back(static_cast<uint32_t>(model.vertices.size()));
            model.vertices.push_back({xy.x, xy.y, point.x});
            model.vertexData.push_back({PackNormal({-along.x * radial, along.y}), sweepIndices[i]});
        };

        // An end on the axis makes a fan, with one triangle a sector instead of two.
        for (int k = 0; k < kSectors; ++k)
        {
            // The test is for exact zero; a segment with both ends on the axis adds nothing.
            if (a.y != 0.0)
            {
                addCorner(a, k + 1);
                addCorner(a, k);
                addCorner(b, k);
            }
            if (b.y != 0.0)
            {
                addCorner(a, k + 1);
                addCorner(b, k);
                addCorner(b, k + 1);
            }
        }
    }
}

} // namespace Qrx
