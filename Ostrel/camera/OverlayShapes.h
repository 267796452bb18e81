#pragma once

#include "Ostrel/geometry/MeshVertices.h"

#include <glm/mat4x4.hpp>

/// The shapes that overlays are put together from, as triangle lists unless stated. Steps are angles in degrees.
namespace Ostrel
{

using OverlayShape = std::vector<PackedNormalVertex>;

/// An open cylinder from z = 0 to z = length.
OverlayShape BuildShaft(double radius, double length, unsigned step);

/// A closed cone with its base at z = base, pointing along +z.
OverlayShape BuildCone(double radius, double base, double length, unsigned step);

/// A shaft from the origin along +z, with a cone on its end.
OverlayShape BuildArrow(double shaftRadius, double shaftLength, double coneRadius, double coneLength, unsigned step);

/// About the origin, in bands of one step and meridians two steps apart.
OverlayShape BuildSphere(double radius, unsigned step);

/// X, Y or Z, in either case, as a line list in the plane z = 0 without normals. Empty for any other character.
OverlayShape BuildLetter(char letter, float width, float height);

/// Turns a shape that points along +z to the axis 0, 1 or 2.
glm::mat4 RotationToAxis(int axis);

} // namespace Ostrel
