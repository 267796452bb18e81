#pragma once

#include "Ostrel/geometry/IndexedMesh.h"
#include "Quarrix/Source/math/Polygon2D.h"

#include <glm/mat4x4.hpp>

/// What a spinning mesh looks like. A `frame` takes mesh coordinates to a system whose z axis is the spin axis.
namespace Ostrel
{

/// The profile that the mesh sweeps: counter-clockwise polygons of (axial, radial) points, at least three each.
Qrx::PolygonSet ComputeRevolvedOutline(const IndexedMesh& mesh, const glm::mat4& frame);

/// Replaces the mesh by the closed surface that it sweeps, in 60 facets and in its own coordinates.
void MakeRevolvedMesh(IndexedMesh& mesh, const glm::mat4& frame);

} // namespace Ostrel
