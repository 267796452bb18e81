/*
 * Places triangles into the host's records, and unpacks such records into plain corner positions
 * or into positions with indices.
 */
#include "Ostrel/geometry/SimTriangles.h"

#include <numeric>

namespace Ostrel
{

SimTriangle MakeSimTriangle(const std::array<glm::vec3, 3>& corners, uint8_t flag, const glm::vec3& offset,
                            const glm::mat4& transform)
{
    SimTriangle triangle;
    for (size_t k = 0; k < corners.size(); ++k)
    {
        // The offset is added after the transform, so it is not rotated or scaled; w is dropped
        // without a division, which suits affine transforms only.
        const glm::vec3 placed = glm::vec3(transform * glm::vec4(corners[k], 1.0f)) + offset;
        for (int axis = 0; axis < 3; ++axis)
            triangle.corners[k][axis] = placed[axis];
        triangle.flags[k] = flag;
    }
    return triangle;
}

TriangleSoup SimTrianglesToSoup(std::span<const SimTriangle> triangles)
{
    TriangleSoup soup;
    soup.reserve(3 * triangles.size());
    for (const SimTriangle& triangle : triangles)
    {
        for (const auto& [x, y, z] : triangle.corners)
            soup.emplace_back(x, y, z);
    }
    return soup;
}

void SimTrianglesToLists(std::vector<glm::vec3>& positions, std::vector<uint32_t>& indices,
                         std::span<const SimTriangle> triangles)
{
    positions = SimTrianglesToSoup(triangles);
    indices.resize(positions.size());
    // Corners are not shared: two triangles give six positions and the indices 0 to 5.
    std::iota(indices.begin(), indices.end(), 0u);
}

} // namespace Ostrel
