/*
 * Combines outlines through the clipping library: each function gathers its polygons as paths,
 * runs one boolean and converts the result back. Where the direction of the input must not matter,
 * the paths are first turned counter-clockwise.
 */
#include "Ostrel/geometry/PolygonSets.h"

#include "Quarrix/Source/math/AABB.h"
#include "Quarrix/Source/math/PolygonClipping.h"

#include <algorithm>

namespace Ostrel
{

using namespace Qrx::Clipping;

namespace
{

constexpr int kPrecision = 5;

} // namespace

Qrx::PolygonSet UnionWithMirror(const Qrx::PolygonSet& polygons)
{
    PathsD paths;
    for (const Qrx::Polygon2D& polygon : polygons)
    {
        PathD path = ToPath(Qrx::MakeCounterClockwise(polygon));
        paths.push_back(path);

        // Mirroring reverses the direction of a path, so the points are reversed as well.
        // Otherwise the windings of a polygon that crosses the axis and its image would cancel
        // where they overlap.
        std::ranges::reverse(path);
        for (glm::dvec2& point : path)
            point.y = -point.y;
        paths.push_back(std::move(path));
    }
    return ToPolygons(Union(paths, kPrecision));
}

Qrx::PolygonSet ClipToUpperHalf(const Qrx::PolygonSet& polygons)
{
    constexpr double kMargin = 1.0;

    PathsD paths;
    Qrx::AABB box;
    for (const Qrx::Polygon2D& polygon : polygons)
    {
        paths.push_back(ToPath(Qrx::MakeCounterClockwise(polygon)));
        for (const glm::vec2& point : polygon)
            box.Extend(glm::vec3(point, 0.0f));
    }
    if (!(box.max.y > 0.0f))
        return {};

    // The margin keeps the other three sides clear of the polygons, so only the line y = 0 cuts
    // them.
    const double left = box.min.x - kMargin, right = box.max.x + kMargin, top = box.max.y + kMargin;
    const PathD upperHalf{{left, 0.0}, {right, 0.0}, {right, top}, {left, top}};
    return ToPolygons(Intersect(paths, {upperHalf}, kPrecision));
}

Qrx::PolygonSet UnionPolygonSets(const Qrx::PolygonSet& a, const Qrx::PolygonSet& b)
{
    PathsD paths;
    AppendPolygonPaths(paths, a);
    AppendPolygonPaths(paths, b);
    return ToPolygons(Union(paths, kPrecision));
}

} // namespace Ostrel
