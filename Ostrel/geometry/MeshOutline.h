#pragma once

#include "Ostrel/geometry/IndexedMesh.h"
#include "Quarrix/Source/math/Polygon2D.h"

#include <glm/mat4x4.hpp>

/// Outlines of a mesh in a plane. A `frame` takes mesh coordinates to a system whose z axis is the spin axis.
namespace Ostrel
{

/// The region that the mesh covers in (axial, radial) coordinates, as counter-clockwise polygons with holes filled.
Qrx::PolygonSet ComputeSilhouetteOutline(const IndexedMesh& mesh, const glm::mat4& frame);

/// The cut by the frame's x-z plane, as lists of (axial, signed radial) points.
Qrx::PolygonSet ComputeSectionOutline(const IndexedMesh& mesh, const glm::mat4& frame);

/// The `level` that stands for the mesh's highest coordinate.
inline constexpr float kHighestLevel = -FLT_MAX;

/// The boundary of the face in the plane z = level as (x, y) points or, without `useZ`, in the plane x = level as
/// (y, z) points. The first point is repeated at the end. Empty unless there is exactly one such face without holes.
Qrx::Polygon2D GetPlanarFaceOutline(const IndexedMesh& mesh, bool useZ, float level);

} // namespace Ostrel
