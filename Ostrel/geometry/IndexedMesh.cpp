/*
 * Builds indexed meshes, merges them and hashes their content. Soups go through WeldVertices,
 * which replaces lists and box together, while ready-made lists are stored untouched and only get
 * their box computed.
 */
#include "Ostrel/geometry/IndexedMesh.h"

#include "Quarrix/Source/math/ContentHash.h"
#include "Quarrix/Source/math/Fnv1a.h"

#include <algorithm>

namespace Ostrel
{

IndexedMesh::IndexedMesh(const TriangleSoup& soup)
{
    WeldVertices(*this, soup);
}

IndexedMesh::IndexedMesh(std::vector<glm::vec3> positionList, std::vector<uint32_t> indexList)
    : positions(std::move(positionList)), indices(std::move(indexList))
{
    SetBounds(BoundsOf(positions));
}

IndexedMesh IndexedMesh::Merge(std::span<const IndexedMesh> meshes)
{
    TriangleSoup soup;
    for (const IndexedMesh& mesh : meshes)
    {
        // Counting by whole triangles skips leftover indices. The indices must be valid, as
        // nothing checks them here.
        for (size_t corner = 0; corner < 3 * mesh.TriangleCount(); ++corner)
            soup.push_back(mesh.positions[mesh.indices[corner]]);
    }
    return IndexedMesh(soup);
}

uint64_t IndexedMesh::Hash()
{
    constexpr uint64_t kSeed = 17;
    constexpr uint64_t kFactor = 31;

    if (hash != 0)
        return hash;

    // Each axis has its own running value, folded together below; the order of positions and
    // indices counts. An empty mesh gives (17 * 31 + 17) * 31 + 17 = 16881.
    std::array<uint64_t, 3> perAxis{kSeed, kSeed, kSeed};
    for (const glm::vec3& position : positions)
    {
        for (int axis = 0; axis < 3; ++axis)
            perAxis[axis] = perAxis[axis] * kFactor + Qrx::HashFloat(position[axis]);
    }

    uint64_t sum = (perAxis[0] * kFactor + perAxis[1]) * kFactor + perAxis[2];
    for (const uint32_t& index : indices)
        sum = sum * kFactor + Qrx::Fnv1a({reinterpret_cast<const char*>(&index), sizeof(index)});
    // Zero marks an empty cache, so a sum of 0 is stored as 1.
    hash = std::max<uint64_t>(sum, 1);
    return hash;
}

bool IndexedMesh::HasValidIndices() const
{
    return std::ranges::all_of(indices, [this](uint32_t index) { return index < positions.size(); });
}

Qrx::AABB IndexedMesh::Bounds() const
{
    return {boundsMin, boundsMax};
}

void IndexedMesh::SetBounds(const Qrx::AABB& box)
{
    boundsMin = box.min;
    boundsMax = box.max;
}

Qrx::AABB BoundsOf(std::span<const glm::vec3> positions)
{
    // With no positions the box stays as its default constructor made it.
    Qrx::AABB box;
    for (const glm::vec3& position : positions)
        box.Extend(position);
    return box;
}

} // namespace Ostrel
