#pragma once

#include "Ostrel/Geometry.h"
#include "Ostrel/geometry/IndexedMesh.h"

#include <string>

namespace Ostrel
{

/// A workpiece or fixture as the host described it, with texts and triangles of its own.
struct GeometryEntry
{
    std::string meshPath;
    std::string id;
    GeometryKind kind = GeometryKind::None;
    GeometryVisibility hidden = GeometryVisibility::Shown;
    GeometryPlacement placement = GeometryPlacement::UnitsOnly;
    glm::vec3 position{0.0f};
    glm::vec3 angles{0.0f};
    glm::mat4 matrix{1.0f};
    glm::vec3 color{0.0f};
    std::int32_t units = 0;
    GeometryAxis axis = GeometryAxis::LastTableAxis;
    TriangleSoup triangles; ///< Empty when the mesh is in the file.

    /// From the mesh's coordinates to millimetres on its axis.
    glm::mat4 PlacementMatrix() const;
};

/// An empty id is derived from the path. A kind other than fixture and workpiece becomes None.
GeometryEntry FromHostGeometryRecord(const GeometryRecord& record);

/// The triangles are not returned.
GeometryRecord ToHostGeometryRecord(const GeometryEntry& entry);

} // namespace Ostrel
