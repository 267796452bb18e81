/*
 * Measures, orients and thins out 2D polygons, and finds distances to segments in 2D and 3D. Area
 * and centroid both walk the edges through one helper that supplies the closing edge, so they
 * accept polygons with or without a repeated first point. Orientation rests on the sign of the
 * area, and the simplification on the segment distance.
 */
#include "Quarrix/Source/math/Polygon2D.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Qrx
{

namespace
{

// A closing edge shorter than this on both axes is not visited.
constexpr float kClosingTolerance = 1e-7f;

bool IsWithin(const glm::vec2& a, const glm::vec2& b, float tolerance)
{
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
}

/// Visits each edge, and the closing one unless the polygon repeats its first point.
template <class Visit>
void ForEachEdge(std::span<const glm::vec2> polygon, Visit&& visit)
{
    for (size_t i = 1; i < polygon.size(); ++i)
        visit(polygon[i - 1], polygon[i]);
    if (!polygon.empty() && !IsWithin(polygon.back(), polygon.front(), kClosingTolerance))
        visit(polygon.back(), polygon.front());
}

template <class Point>
Polygon2D ToSinglePrecisionXY(std::span<const Point> points)
{
    Polygon2D polygon;
    polygon.reserve(points.size());
    for (const Point& point : points)
        polygon.emplace_back(point.x, point.y);
    return polygon;
}

float CrossLength(const glm::vec2& a, const glm::vec2& b)
{
    return std::abs(Cross2D(a, b));
}

float CrossLength(const glm::vec3& a, const glm::vec3& b)
{
    return glm::length(glm::cross(a, b));
}

template <class Point>
float DistanceToSegment(const Point& p, const Point& a, const Point& b)
{
    const Point along = b - a;
    // A segment of no length gives a dot product of 0 and returns here, so the division below
    // never sees a zero length.
    if (glm::dot(p - a, along) <= 0.0f)
        return glm::distance(p, a);
    if (glm::dot(p - b, along) >= 0.0f)
        return glm::distance(p, b);
    // The cross product is the area of the parallelogram on the segment; divided by the base it
    // leaves the height, which is the distance.
    return CrossLength(p - a, along) / glm::length(along);
}

} // namespace

float PolygonDoubleArea(std::span<const glm::vec2> polygon)
{
    float sum = 0.0f;
    // The unit square, counter-clockwise from the origin, adds 0 + 1 + 1 + 0 = 2.
    ForEachEdge(polygon, [&](const glm::vec2& from, const glm::vec2& to) { sum += Cross2D(from, to); });
    return sum;
}

bool IsClockwise(std::span<const glm::vec2> polygon)
{
    return polygon.size() < 2 || PolygonDoubleArea(polygon) < 0.0f;
}

bool IsClockwiseXY(std::span<const glm::dvec3> polygon)
{
    return IsClockwise(ToSinglePrecisionXY(polygon));
}

bool IsClockwiseXY(std::span<const glm::dvec2> polygon)
{
    return IsClockwise(ToSinglePrecisionXY(polygon));
}

Polygon2D MakeCounterClockwise(Polygon2D polygon)
{
    // A polygon of two or more points without area does not count as clockwise and keeps its
    // order.
    if (IsClockwise(polygon))
        std::ranges::reverse(polygon);
    return polygon;
}

glm::vec2 PolygonCentroid(std::span<const glm::vec2> polygon)
{
    double doubleArea = 0.0;
    glm::dvec2 moment(0.0);
    // The parameters are double, so each corner is widened before the products are formed. For the
    // unit square the moment is (3, 3) and the area 1, which gives (0.5, 0.5). A clockwise polygon
    // flips both signs, and the quotient stays the same.
    ForEachEdge(polygon,
                [&](const glm::dvec2& from, const glm::dvec2& to)
                {
                    const double term = Cross2D(from, to);
                    doubleArea += term;
                    moment += (from + to) * term;
                });

    const double area = doubleArea / 2.0;
    return std::abs(area) < FLT_EPSILON ? glm::vec2(0.0f) : glm::vec2(moment / (6.0 * area));
}

Polygon2D RemoveDuplicatePoints(std::span<const glm::vec2> points, float tolerance)
{
    if (points.size() < 2)
        return {points.begin(), points.end()};

    Polygon2D kept{points.front()};
    for (size_t i = 1; i < points.size(); ++i)
    {
        // Only the last point is compared with the first one.
        const bool closesPolygon = i + 1 == points.size() && IsWithin(points[i], points.front(), tolerance);
        // Comparing with the last kept point stops small steps from adding up unseen: at tolerance
        // 1, x = 0, 0.6, 1.2 keeps 0 and 1.2.
        if (!closesPolygon && !IsWithin(points[i], kept.back(), tolerance))
            kept.push_back(points[i]);
    }
    return kept;
}

Polygon2D SimplifyPolyline(std::span<const glm::vec2> points, float tolerance)
{
    if (points.size() < 3)
        return {points.begin(), points.end()};

    // The stretch in hand runs from `first` to the top of `ends`. A stack in place of recursion: a spiral splits as
    // deep as it is long.
    Polygon2D kept{points.front()};
    size_t first = 0;
    std::vector<size_t> ends{points.size() - 1};
    while (!ends.empty())
    {
        const size_t last = ends.back();
        size_t farthest = last;
        // Starting from the tolerance leaves `farthest` at `last` unless some point lies beyond
        // it.
        float largest = tolerance;
        for (size_t i = first + 1; i < last; ++i)
        {
            const float distance = PointSegmentDistance2D(points[i], points[first], points[last]);
            if (distance > largest)
            {
                largest = distance;
                farthest = i;
            }
        }

        if (farthest != last)
        {
            // The nearer half is finished first, while the old end waits below on the stack. With
            // (0, 0), (1, 3), (2, 0), (3, 0) and tolerance 1, the second point splits the chain;
            // the third is then 0.83 from its segment and is dropped.
            ends.push_back(farthest);
            continue;
        }
        kept.push_back(points[last]);
        first = last;
        ends.pop_back();
    }
    return kept;
}

float PointSegmentDistance2D(const glm::vec2& p, const glm::vec2& a, const glm::vec2& b)
{
    return DistanceToSegment(p, a, b);
}

float PointSegmentDistance(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b)
{
    return DistanceToSegment(p, a, b);
}

} // namespace Qrx
