#pragma once

#include "Quarrix/Source/math/AABB.h"

#include <glm/vec3.hpp>

#include <array>
#include <cfloat>
#include <cstdint>
#include <span>
#include <vector>

namespace Ostrel
{

/// Three positions for each triangle. One or two left over at the end are ignored.
using TriangleSoup = std::vector<glm::vec3>;

/// The plain indexed triangle mesh that files, tools, machine parts, stocks and sessions hand around.
struct IndexedMesh
{
    uint64_t hash = 0; ///< cached by Hash(); 0 until then
    glm::vec3 boundsMin{FLT_MAX};
    glm::vec3 boundsMax{-FLT_MAX};
    bool treatAsClosed = false; ///< decimation then looks for no border
    std::vector<glm::vec3> positions;
    std::vector<uint32_t> indices; ///< three for each triangle

    IndexedMesh() = default;

    /// Welds the soup (see WeldVertices).
    explicit IndexedMesh(const TriangleSoup& soup);

    /// Takes both lists as they are and computes the box. The indices are not checked: see HasValidIndices.
    IndexedMesh(std::vector<glm::vec3> positionList, std::vector<uint32_t> indexList);

    /// One mesh with the triangles of all, welded anew.
    static IndexedMesh Merge(std::span<const IndexedMesh> meshes);

    /// A hash of positions and indices, never 0. It is computed once, so ask only when the mesh is complete.
    uint64_t Hash();

    /// Whether every index names a position.
    bool HasValidIndices() const;

    Qrx::AABB Bounds() const;
    void SetBounds(const Qrx::AABB& box);

    size_t TriangleCount() const { return indices.size() / 3; }

    std::array<glm::vec3, 3> Corners(size_t triangle) const
    {
        const uint32_t* corner = &indices[3 * triangle];
        return {positions[corner[0]], positions[corner[1]], positions[corner[2]]};
    }
};

Qrx::AABB BoundsOf(std::span<const glm::vec3> positions);

/// Replaces the mesh's positions, indices and box by the welded soup, in time linear in its size. Degenerate and
/// non-finite triangles are dropped; positions within about a millionth of the longest extent become one vertex.
void WeldVertices(IndexedMesh& mesh, const TriangleSoup& soup);

} // namespace Ostrel
