#pragma once

#include "Quarrix/Source/enhance/StockModel.h"
#include "Quarrix/Source/math/AABB.h"

#include <variant>

namespace Qrx
{
struct CylinderStock
{
    glm::vec3 start{0.0f};
    glm::vec3 end{0.0f};
    float radius = 0.0f;
    float innerRadius = 0.0f; ///< 0 for a solid bar.
};

struct OrientedBoxStock
{
    AABB box;
    glm::mat4 transform{1.0f};
};

/// A closed mesh and where it stands: a mesh stock, or the target part.
struct PlacedMesh
{
    PlacedMesh() = default;
    /// Copies the arrays. Neighbours that are not given are all none.
    PlacedMesh(const QRX_API::MeshView& mesh, const glm::mat4& placement);

    QRX_API::MeshView View() const { return {vertices, indices, neighbors}; }

    std::vector<QRX_API::StockModel::Vertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<uint32_t> neighbors; ///< One per index.
    glm::mat4 transform{1.0f};
};

/// The material before cutting: none, a cylinder, a box along the axes, any other box, or a mesh.
using InitialStock = std::variant<std::monostate, CylinderStock, AABB, OrientedBoxStock, PlacedMesh>;

/// The simplest description of a transformed box; none for one without volume.
InitialStock ClassifyBox(const AABB& box, const glm::mat4& transform);
} // namespace Qrx
