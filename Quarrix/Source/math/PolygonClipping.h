#pragma once

#include "Quarrix/Source/math/Polygon2D.h"

#include <cstdint>
#include <utility>

/// Booleans and offsets of closed paths: the only door to the clipping library.
///
/// Every operation uses the non-zero fill rule and rounds coordinates to `precision` decimal places. Result paths do
/// not repeat their first point; outer ones run counter-clockwise (positive area) and holes clockwise. Collinear input
/// points survive. Points that are not finite, or too large for the precision, are left out.
namespace Qrx::Clipping
{

using PathD = std::vector<glm::dvec2>;
using PathsD = std::vector<PathD>;

PathsD Union(const PathsD& subjects, int precision);
PathsD Intersect(const PathsD& subjects, const PathsD& clips, int precision);
PathsD Difference(const PathsD& subjects, const PathsD& clips, int precision);

/// Offsets closed paths with mitred corners, squared off beyond `miterLimit` times the offset. A positive `delta` grows
/// outer paths whichever way they run, and the results run the way the input did.
PathsD InflatePaths(const PathsD& paths, double delta, int precision, double miterLimit = 2.0);

/// Signed area, positive for a counter-clockwise path.
double Area(const PathD& path);
double Area(const PathsD& paths);

/// The closed path without repeated and collinear points; empty when fewer than three remain.
PathD TrimCollinear(const PathD& path, int precision);

/// The integer point that the operations work on. An input point and the result point that comes from it have the same
/// key, so a map of keys carries per-point data through an operation.
std::pair<int64_t, int64_t> PointKey(const glm::dvec2& point, int precision);

PathD ToPath(std::span<const glm::vec2> polygon);
Polygon2D ToPolygon(const PathD& path);
PolygonSet ToPolygons(const PathsD& paths);

/// Appends each polygon as a path, unchanged.
void AppendPolygonPaths(PathsD& paths, const PolygonSet& polygons);

} // namespace Qrx::Clipping
