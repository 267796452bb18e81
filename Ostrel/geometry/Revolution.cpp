#include "Ostrel/geometry/Revolution.h"

#include "Ostrel/geometry/MeshOutline.h"
#include "Ostrel/geometry/PolygonSets.h"

#include <cmath>
#include <numbers>

namespace Ostrel
{

namespace
{

constexpr float kOutlineTolerance = 0.01f;
constexpr float kAxisTolerance = 0.001f;
constexpr int kFacets = 60;

/// The section plane just misses the axis, and leaves points beside it that would revolve into a pinhole.
Qrx::Polygon2D SnapToAxis(Qrx::Polygon2D polygon)
{
    for (glm::vec2& point : polygon)
    {
        if (point.y < kAxisTolerance)
            point.y = 0.0f;
    }
    return Qrx::RemoveDuplicatePoints(polygon, kAxisTolerance);
}

Qrx::PolygonSet FinishRevolvedOutline(const Qrx::PolygonSet& polygons)
{
    Qrx::PolygonSet finished;
    for (const Qrx::Polygon2D& polygon : polygons)
    {
        Qrx::Polygon2D simplified =
            Qrx::MakeCounterClockwise(Qrx::SimplifyPolyline(SnapToAxis(polygon), kOutlineTolerance));
        if (simplified.size() > 2)
            finished.push_back(std::move(simplified));
    }
    return finished;
}

/// An (axial, radial) point, turned by a number of facets.
glm::vec3 Revolve(const glm::vec2& point, int facet)
{
    const float angle = static_cast<float>(facet % kFacets) * (2.0f * std::numbers::pi_v<float> / kFacets);
    return {point.y * std::cos(angle), point.y * std::sin(angle), point.x};
}

void RevolveOutlineEdge(const glm::vec2& a, const glm::vec2& b, TriangleSoup& soup)
{
    for (int facet = 0; facet < kFacets; ++facet)
    {
        const glm::vec3 a1 = Revolve(a, facet), a2 = Revolve(a, facet + 1);
        const glm::vec3 b1 = Revolve(b, facet), b2 = Revolve(b, facet + 1);

        // An end on the axis makes the band a fan.
        if (b1 != b2)
            soup.insert(soup.end(), {b1, b2, a1});
        if (a1 != a2)
            soup.insert(soup.end(), {a1, b2, a2});
    }
}

} // namespace

Qrx::PolygonSet ComputeRevolvedOutline(const IndexedMesh& mesh, const glm::mat4& frame)
{
    // The silhouette knows vertices only, and so misses the material between them and the axis; the section has it.
    const Qrx::PolygonSet section = ClipToUpperHalf(UnionWithMirror(ComputeSectionOutline(mesh, frame)));
    return FinishRevolvedOutline(UnionPolygonSets(ComputeSilhouetteOutline(mesh, frame), section));
}

void MakeRevolvedMesh(IndexedMesh& mesh, const glm::mat4& frame)
{
    TriangleSoup soup;
    for (const Qrx::Polygon2D& polygon : ComputeRevolvedOutline(mesh, frame))
    {
        for (size_t i = 0; i < polygon.size(); ++i)
            RevolveOutlineEdge(polygon[i], polygon[(i + 1) % polygon.size()], soup);
    }

    const glm::mat4 toMesh = glm::inverse(frame);
    for (glm::vec3& position : soup)
        position = toMesh * glm::vec4(position, 1.0f);
    WeldVertices(mesh, soup);
    mesh.hash = 0;
}

} // namespace Ostrel
