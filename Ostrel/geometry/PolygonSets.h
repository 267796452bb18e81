#pragma once

#include "Quarrix/Source/math/Polygon2D.h"

/// Booleans of outlines in an axial-radial plane, where y is the distance from the axis. They use the non-zero fill
/// rule and five decimal places.
namespace Ostrel
{

/// The union of the polygons, whichever way they run, and their mirror images across the axis.
Qrx::PolygonSet UnionWithMirror(const Qrx::PolygonSet& polygons);

/// What the polygons, whichever way they run, cover at y >= 0.
Qrx::PolygonSet ClipToUpperHalf(const Qrx::PolygonSet& polygons);

/// The union of both sets as they run: a clockwise polygon inside a counter-clockwise one is a hole.
Qrx::PolygonSet UnionPolygonSets(const Qrx::PolygonSet& a, const Qrx::PolygonSet& b);

} // namespace Ostrel
