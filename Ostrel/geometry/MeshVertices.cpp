#include "Ostrel/geometry/MeshVertices.h"

#include "Ostrel/geometry/FaceNormal.h"
#include "Ostrel/geometry/SimTriangles.h"
#include "Quarrix/Source/math/PackedNormal.h"

namespace Ostrel
{

uint32_t PackFaceNormal(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c)
{
    return Qrx::PackNormal(FaceNormal(a, b, c));
}

std::vector<DisplayVertex> BuildToolMeshVertices(const TriangleSoup& soup, const glm::vec3& colour, float value,
                                                 float scale, const glm::vec3& offset)
{
    if (soup.size() % 3 != 0)
        return {};

    const uint32_t packedColour = Qrx::PackColour(colour);
    std::vector<DisplayVertex> vertices;
    vertices.reserve(soup.size());
    for (size_t first = 0; first < soup.size(); first += 3)
    {
        const std::array corners{scale * soup[first] + offset, scale * soup[first + 1] + offset,
                                 scale * soup[first + 2] + offset};
        const uint32_t normal = PackFaceNormal(corners[0], corners[1], corners[2]);
        for (const glm::vec3& corner : corners)
            vertices.push_back({corner, normal, packedColour, value});
    }
    return vertices;
}

std::vector<DisplayVertex> BuildToolMeshVerticesIndexed(std::span<const SimTriangle> triangles, const glm::vec3& colour,
                                                        float value, float scale)
{
    return BuildToolMeshVertices(SimTrianglesToSoup(triangles), colour, value, scale, glm::vec3(0.0f));
}

} // namespace Ostrel
