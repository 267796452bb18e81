/*
 * Turns an indexed mesh into a model with linked triangles and vertex normals. Triangles that are
 * too thin or small are dropped first, because the links are stored by position in the final index
 * list. Linking also tells whether the mesh is a manifold, and only then are the triangles
 * oriented.
 */
#include "Ostrel/stock/BuildGPUModel.h"

#include <tsl/robin_map.h>

#include <algorithm>

namespace Ostrel
{
namespace
{

constexpr double kMinSquaredEdgeLength = 1e-9;
constexpr double kMinCornerSine = 1e-9;

bool IsProperCorner(const glm::dvec3& corner, const glm::dvec3& next, const glm::dvec3& previous)
{
    // The cross product of the unit edges has the sine of the corner's angle as its length, so
    // corners near 0 and near 180 degrees both fail. The lengths are tested first, so no zero edge
    // is normalized.
    const glm::dvec3 a = next - corner;
    const glm::dvec3 b = previous - corner;
    return glm::dot(a, a) >= kMinSquaredEdgeLength && glm::dot(b, b) >= kMinSquaredEdgeLength &&
           glm::length(glm::cross(glm::normalize(a), glm::normalize(b))) >= kMinCornerSine;
}

std::vector<std::uint32_t> ProperTriangles(const IndexedMesh& mesh)
{
    std::vector<std::uint32_t> indices;
    indices.reserve(mesh.indices.size());
    for (std::size_t triangle = 0; triangle < mesh.TriangleCount(); ++triangle)
    {
        const auto [a, b, c] = mesh.Corners(triangle);
        if (IsProperCorner(a, b, c) && IsProperCorner(b, c, a) && IsProperCorner(c, a, b))
            indices.insert(indices.end(), &mesh.indices[3 * triangle], &mesh.indices[3 * triangle] + 3);
    }
    return indices;
}

/// The table takes the low bits, so they must depend on both ends of the edge.
struct EdgeHash
{
    // A product carries only upward, so its bits below 32 ignore the higher index. The shift
    // brings bit 32 down to bit 3.
    std::size_t operator()(std::uint64_t edge) const { return (edge * 0x9E3779B97F4A7C15u) >> 29; }
};

/// False when some edge has more than two triangles.
bool LinkNeighbours(GPUModel& model)
{
    const auto halfEdgeCount = static_cast<std::uint32_t>(model.indices.size());
    model.neighbours.assign(halfEdgeCount, GPUModel::kNoNeighbour);

    tsl::robin_map<std::uint64_t, std::uint32_t, EdgeHash> firstHalfEdge;
    firstHalfEdge.reserve(halfEdgeCount / 2);
    bool manifold = true;
    for (std::uint32_t halfEdge = 0; halfEdge < halfEdgeCount; ++halfEdge)
    {
        const std::uint32_t triangle = halfEdge / 3;
        // Half-edge 5 belongs to triangle 1 and runs from index 5 back to index 3. Sorting the
        // ends gives both directions of an edge the same key.
        const auto [low, high] = std::minmax(model.indices[halfEdge], model.indices[3 * triangle + (halfEdge + 1) % 3]);
        const auto [entry, isFirst] = firstHalfEdge.try_emplace(std::uint64_t{high} << 32 | low, halfEdge);
        if (isFirst)
            continue;

        const std::uint32_t twin = entry->second;
        // The map keeps the first half-edge, so a third triangle finds its slot already taken. An
        // edge with one triangle keeps kNoNeighbour and does not count against the manifold.
        manifold = manifold && model.neighbours[twin] == GPUModel::kNoNeighbour;
        model.neighbours[halfEdge] = twin / 3;
        model.neighbours[twin] = triangle;
    }
    return manifold;
}

} // namespace

GPUModel BuildGPUModel(IndexedMesh mesh)
{
    GPUModel model;
    model.id = mesh.Hash();
    model.vertices.reserve(mesh.positions.size());
    for (const glm::vec3& position : mesh.positions)
        model.vertices.push_back({.position = position});
    model.indices = ProperTriangles(mesh);

    if (LinkNeighbours(model))
        OrientTriangles(model);
    ComputePackedNormals(model);
    return model;
}

} // namespace Ostrel
