#pragma once

/// A scene with a stock, and what a host can tell about the meshes that it gets back.

#include "tests/support/Scene.h"

#include <glm/glm.hpp>

#include <array>
#include <functional>
#include <vector>

namespace Testing
{

/// A box from `min` to `max`, at the lowest quality.
HostStockDefinition BoxStock(const glm::vec3& min, const glm::vec3& max);

/// A bar along z from `bottom` to `top`, at the lowest quality.
HostStockDefinition BarStock(float radius, float bottom, float top, float innerRadius = 0.0f);

/// A stock made of the dexels that a view gave back; it points into them.
HostStockDefinition DexelStock(const DexelData& dexels);

/// The twelve triangles of a box, wound outward unless it is a cavity.
std::vector<SimTriangle> BoxTriangles(const glm::vec3& min, const glm::vec3& max, bool cavity = false);

/// Negative inside.
double DistanceToBox(const glm::dvec3& point, const glm::dvec3& min, const glm::dvec3& max);

/// A copy of a returned mesh, with equal corners welded.
struct ReturnedMesh
{
    ReturnedMesh() = default;
    explicit ReturnedMesh(const StockMeshResult& result);

    /// Positive when the triangles face outward.
    double Volume() const;

    /// Whether every edge is run through equally often in both directions.
    bool IsClosed() const;

    std::pair<glm::dvec3, glm::dvec3> Bounds() const;

    /// The share of the vertices at which `distance` is within the tolerance of 0.
    double ShareWithin(const std::function<double(const glm::dvec3&)>& distance, double tolerance) const;

    bool HasSameGeometry(const ReturnedMesh& other) const
    {
        return vertices == other.vertices && triangles == other.triangles;
    }

    std::vector<glm::dvec3> vertices;
    std::vector<std::array<uint32_t, 3>> triangles;
    std::vector<uint8_t> flags; ///< One for each vertex.
};

/// A scene whose run flag is set, so that its stock follows the playback.
class StockScene : public Scene
{
public:
    explicit StockScene(Placement placement = Placement::Hidden, int width = 480, int height = 360);

    using Scene::Set;
    void Set(const HostStockDefinition& stock);

    /// Seeks and waits until the stock is there.
    void CutTo(double position);

    /// The surface of the stock's grid.
    ReturnedMesh Surface() const;

    /// Runs a refinement to its end.
    ReturnedMesh Refined();

    double CellSize() const;
};

} // namespace Testing
