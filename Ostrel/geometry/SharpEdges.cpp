/*
 * Finds the creases of a mesh in one pass over its triangles: the first proper triangle to reach
 * an edge is remembered, and a later one on that edge compares its normal with the first one's.
 */
#include "Ostrel/geometry/SharpEdges.h"

#include "Ostrel/geometry/FaceNormal.h"
#include "Quarrix/Source/math/DenseIds.h"

#include <cmath>

namespace Ostrel
{

bool IsSharpEdge(const glm::vec3& normal, const glm::vec3& otherNormal)
{
    // The cosine falls as the angle grows, so a dot product below about 0.868 means a sharper
    // bend.
    constexpr float kSharpAngle = 0.52f;
    return glm::dot(normal, otherNormal) < std::cos(kSharpAngle);
}

std::vector<glm::vec3> ComputeSharpEdges(const IndexedMesh& mesh)
{
    constexpr uint32_t kUnseen = UINT32_MAX;

    const Qrx::EdgeIds edges = Qrx::AssignEdgeIds(mesh.indices);
    std::vector<uint32_t> firstTriangle(edges.count, kUnseen);
    std::vector<glm::vec3> normals(mesh.TriangleCount());

    std::vector<glm::vec3> lines;
    for (uint32_t triangle = 0; triangle < mesh.TriangleCount(); ++triangle)
    {
        const uint32_t* ids = &mesh.indices[3 * size_t{triangle}];
        if (ids[0] == ids[1] || ids[1] == ids[2] || ids[2] == ids[0])
            continue;

        const std::array corners = mesh.Corners(triangle);
        normals[triangle] = PreciseFaceNormal(corners[2], corners[0], corners[1]);
        for (size_t k = 0; k < 3; ++k)
        {
            // Edge k runs from corner (k + 2) % 3 to corner k, so edge 0 joins corners 2 and 0.
            uint32_t& first = firstTriangle[edges.ids[3 * size_t{triangle} + k]];
            if (first == kUnseen)
                first = triangle;
            else if (IsSharpEdge(normals[triangle], normals[first]))
                lines.insert(lines.end(), {corners[(k + 2) % 3], corners[k]});
        }
    }
    return lines;
}

} // namespace Ostrel
