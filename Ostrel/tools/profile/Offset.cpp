#include "Ostrel/tools/profile/ProfileMath.h"
#include "Quarrix/Source/math/PolygonClipping.h"

#include <algorithm>

namespace Ostrel
{
namespace
{

using Qrx::Clipping::PathD;
using Qrx::Clipping::PathsD;

constexpr double kSmallestDistance = 1e-9;
constexpr float kDirectionSnap = 1e-4f;
constexpr float kOriginSnap = 1e-6f;

/// A clipped point this close to the axis lies on it: one unit of the clipping grid.
constexpr double kOnAxis = 1e-5;

/// Farther than any tool reaches.
constexpr double kFar = 100000.0;

/// Shorter paths are not worth thinning out.
constexpr size_t kFewestPointsToSimplify = 5;

/// The line through the ends of an open revolved profile.
struct Axis
{
    glm::dvec2 origin;
    glm::dvec2 direction;

    double Along(glm::dvec2 point) const { return glm::dot(point - origin, direction); }
    double Beside(glm::dvec2 point) const { return Cross2D(point - origin, direction); } ///< Positive on the right.
    glm::dvec2 At(double along, double beside) const { return origin + along * direction - beside * LeftOf(direction); }
};

/// Ramer-Douglas-Peucker: appends the points after the first that are needed to stay within the tolerance.
void SimplifyPathRange(std::span<const glm::dvec2> range, double tolerance, PathD& result)
{
    const Axis chord{range.front(), glm::normalize(range.back() - range.front())};
    size_t farthest = 0;
    double deviation = tolerance;
    for (size_t i = 1; i + 1 < range.size(); ++i)
    {
        const double distance = std::abs(chord.Beside(range[i]));
        if (distance > deviation)
        {
            deviation = distance;
            farthest = i;
        }
    }

    if (farthest == 0)
    {
        result.push_back(range.back());
        return;
    }
    SimplifyPathRange(range.first(farthest + 1), tolerance, result);
    SimplifyPathRange(range.subspan(farthest), tolerance, result);
}

/// `path` comes from the clipper, so its ends differ.
PathD SimplifyPath(const PathD& path, double tolerance)
{
    if (path.size() < kFewestPointsToSimplify)
        return path;
    PathD result = {path.front()};
    SimplifyPathRange(path, tolerance, result);
    return result;
}

PathsD Shrink(const PathD& polygon, double distance, double tolerance)
{
    PathsD polygons = Qrx::Clipping::InflatePaths({polygon}, -distance, kProfilePrecision);
    for (PathD& result : polygons)
        result = SimplifyPath(result, tolerance);
    return polygons;
}

Axis FindAxis(const PathD& points)
{
    Axis axis{points.front(), glm::normalize(points.back() - points.front())};
    if (std::abs(axis.origin.x) <= kOriginSnap)
        axis.origin.x = 0.0;
    if (SamePoint(axis.direction, {0.0f, 1.0f}, kDirectionSnap))
        axis.direction = {0.0, 1.0};
    return axis;
}

/// The stretch of a counter-clockwise piece right of the axis, from its lowest point on the axis to its highest.
PathD OpenAtAxis(PathD piece, const Axis& axis)
{
    PathD onAxis;
    std::ranges::copy_if(piece, std::back_inserter(onAxis),
                         [&](glm::dvec2 point) { return std::abs(axis.Beside(point)) <= kOnAxis; });
    if (onAxis.empty())
        return {piece.front()};

    const auto [lowest, highest] = std::ranges::minmax(onAxis, {}, [&](glm::dvec2 point) { return axis.Along(point); });
    std::ranges::rotate(piece, std::ranges::find(piece, lowest));
    piece.erase(std::ranges::find(piece, highest) + 1, piece.end());
    return piece;
}

/// Offsets the solid's whole cross-section, so that the axis is no edge, and keeps one half of the result.
PathD OffsetRevolved(const PathD& points, double distance, double tolerance)
{
    const Axis axis = FindAxis(points);
    PathD crossSection = points;
    for (size_t i = points.size() - 2; i > 0; --i)
        crossSection.push_back(axis.At(axis.Along(points[i]), -axis.Beside(points[i])));

    const PathD rightHalf = {axis.At(-kFar, 0.0), axis.At(-kFar, kFar), axis.At(kFar, kFar), axis.At(kFar, 0.0)};
    PathsD pieces = Qrx::Clipping::Intersect(Shrink(crossSection, distance, tolerance), {rightHalf}, kProfilePrecision);
    for (PathD& piece : pieces)
        piece = OpenAtAxis(std::move(piece), axis);
    std::ranges::sort(pieces, {}, [&](const PathD& piece) { return axis.Along(piece.front()); });

    PathD result;
    for (const PathD& piece : pieces)
        result.insert(result.end(), piece.begin(), piece.end());
    return result;
}

/// Of an outline that falls apart, the largest piece stays.
PathD OffsetOutline(const PathD& points, bool closed, double distance, double tolerance)
{
    const PathsD pieces = Shrink(PathD(points.begin(), points.end() - (closed ? 1 : 0)), distance, tolerance);
    if (pieces.empty())
        return {};

    PathD result =
        std::ranges::max(pieces, {}, [](const PathD& piece) { return std::abs(Qrx::Clipping::Area(piece)); });
    if (closed)
        result.push_back(result.front());
    return result;
}

} // namespace

void ToolSection::Offset(double distance, double simplificationFactor)
{
    if (segments.empty() || std::abs(distance) <= kSmallestDistance)
        return;

    TessellateArcs();
    const PathD points = Qrx::Clipping::ToPath(GetPositions());
    const double tolerance = std::abs(distance * simplificationFactor);
    const PathD result = IsRevolved() && !IsClosed() ? OffsetRevolved(points, distance, tolerance)
                                                     : OffsetOutline(points, IsClosed(), distance, tolerance);
    segments.clear();
    for (const glm::dvec2 point : result)
        segments.push_back(LineTo(point));
}

} // namespace Ostrel
