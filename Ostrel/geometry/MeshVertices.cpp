/*
 * Packs normals and colours into the integer words of display vertices and builds flat-shaded
 * vertex lists with them. Host triangles are first expanded to a soup, so both builders share one
 * loop, in which the three corners of a triangle get the same normal word.
 */
#include "Ostrel/geometry/MeshVertices.h"

#include "Ostrel/geometry/FaceNormal.h"
#include "Ostrel/geometry/SimTriangles.h"

#include <cmath>

namespace Ostrel
{
namespace
{

constexpr uint32_t kNormalFieldMax = 1023;
constexpr uint32_t kColourFieldMax = 255;
constexpr float kNormalScale = 0.5f * kNormalFieldMax;

/// Truncated towards zero and taken as an unsigned 32-bit number, limited to `max`. A value below zero would be a
/// number far above `max`; NaN gives 0.
uint32_t WrappedField(float value, uint32_t max)
{
    if (std::isnan(value))
        return 0;
    // Truncation comes before the sign test, so -0.4 becomes zero and stays 0, while -1.5 becomes
    // -1 and gives `max`. The limit is also tested before the cast, since converting a float out
    // of range is undefined.
    const float truncated = std::trunc(value);
    return truncated < 0.0f || truncated >= static_cast<float>(max) ? max : static_cast<uint32_t>(truncated);
}

} // namespace

uint32_t PackDisplayNormal(const glm::vec3& normal)
{
    // Maps -1 to 0, 0 to 511 (from 511.5) and 1 to 1023.
    const auto field = [](float c) { return WrappedField((c + 1.0f) * kNormalScale, kNormalFieldMax); };
    return field(normal.x) | field(normal.y) << 10 | field(normal.z) << 20;
}

uint32_t PackDisplayColour(const glm::vec3& colour)
{
    // A component of 0.25 gives 63.75 and is stored as 63.
    const auto field = [](float c) { return WrappedField(c * kColourFieldMax, kColourFieldMax); };
    return field(colour.r) | field(colour.g) << 8 | field(colour.b) << 16;
}

uint32_t PackFaceNormal(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c)
{
    return PackDisplayNormal(FaceNormal(a, b, c));
}

std::vector<DisplayVertex> BuildToolMeshVertices(const TriangleSoup& soup, const glm::vec3& colour, float value,
                                                 float scale, const glm::vec3& offset)
{
    if (soup.size() % 3 != 0)
        return {};

    const uint32_t packedColour = PackDisplayColour(colour);
    std::vector<DisplayVertex> vertices;
    vertices.reserve(soup.size());
    for (size_t first = 0; first < soup.size(); first += 3)
    {
        const std::array corners{scale * soup[first] + offset, scale * soup[first + 1] + offset,
                                 scale * soup[first + 2] + offset};
        // The normal is taken from the corners after scaling and offset, so it belongs to the
        // triangle as stored.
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
