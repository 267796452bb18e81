#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <span>
#include <vector>

namespace Qrx
{

/// A polygon or polyline. A polygon may repeat its first point at the end (to within 1e-7) or leave that out.
using Polygon2D = std::vector<glm::vec2>;
using PolygonSet = std::vector<Polygon2D>;

/// The z component of the cross product: positive when `b` lies counter-clockwise of `a`.
template <class T>
constexpr T Cross2D(const glm::vec<2, T>& a, const glm::vec<2, T>& b)
{
    return a.x * b.y - a.y * b.x;
}

/// Twice the signed area, positive for a counter-clockwise polygon with y up.
float PolygonDoubleArea(std::span<const glm::vec2> polygon);

/// True for a negative area, and for fewer than two points.
bool IsClockwise(std::span<const glm::vec2> polygon);

/// IsClockwise on x and y rounded to single precision.
bool IsClockwiseXY(std::span<const glm::dvec3> polygon);
bool IsClockwiseXY(std::span<const glm::dvec2> polygon);

/// The polygon, reversed when it was clockwise.
Polygon2D MakeCounterClockwise(Polygon2D polygon);

/// The centre of area; (0, 0) for a polygon without area.
glm::vec2 PolygonCentroid(std::span<const glm::vec2> polygon);

/// Drops each point within `tolerance`, on both axes, of the last one kept. Closed polygons come back open.
Polygon2D RemoveDuplicatePoints(std::span<const glm::vec2> points, float tolerance);

/// Douglas-Peucker simplification of an open chain: keeps both ends, and no dropped point lies farther than
/// `tolerance` from the result.
Polygon2D SimplifyPolyline(std::span<const glm::vec2> points, float tolerance);

/// Distance from `p` to the nearest point of the segment from `a` to `b`.
float PointSegmentDistance2D(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b);
float PointSegmentDistance(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b);

} // namespace Qrx
