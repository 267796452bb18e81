/*
 * Runs polygon operations on an integer grid, as the Clipper library works on 64-bit integers.
 * Coordinates are multiplied by ten to the power of `precision`, rounded, processed and divided
 * back, so results lie on that grid to within double rounding. Each call builds its own grid, and
 * no state outlives it. Areas are taken on the original doubles, and the last functions convert
 * between these paths and single-precision polygons.
 */
#include "Quarrix/Source/math/PolygonClipping.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>

namespace Qrx::Clipping
{

namespace
{

/// The library's limit is 4.6e18; this leaves room for offsets.
constexpr double kMaxScaledCoordinate = 1e18;

/// The integer grid of one precision.
class Grid
{
public:
    explicit Grid(int precision) : m_scale(std::pow(10.0, precision)) {}

    double Scale() const { return m_scale; }

    ClipperLib::IntPoint Snap(const glm::dvec2& point) const
    {
        // At precision 3, 1.2346 becomes 1235 and is restored as 1.235.
        return {std::llround(point.x * m_scale), std::llround(point.y * m_scale)};
    }

    ClipperLib::Path Snap(const PathD& path) const
    {
        ClipperLib::Path snapped;
        snapped.reserve(path.size());
        for (const glm::dvec2& point : path)
        {
            // The test comes before rounding, since llround has no defined result for values that
            // do not fit. NaN fails it too. Such points are left out, and their neighbours become
            // adjacent.
            if (std::abs(point.x * m_scale) < kMaxScaledCoordinate &&
                std::abs(point.y * m_scale) < kMaxScaledCoordinate)
                snapped.push_back(Snap(point));
        }
        return snapped;
    }

    ClipperLib::Paths Snap(const PathsD& paths) const
    {
        ClipperLib::Paths snapped;
        for (const PathD& path : paths)
            snapped.push_back(Snap(path));
        return snapped;
    }

    PathD Restore(const ClipperLib::Path& snapped) const
    {
        PathD path;
        path.reserve(snapped.size());
        for (const ClipperLib::IntPoint& point : snapped)
            path.push_back(glm::dvec2(point.X, point.Y) / m_scale);
        return path;
    }

    PathsD Restore(const ClipperLib::Paths& snapped) const
    {
        PathsD paths;
        for (const ClipperLib::Path& path : snapped)
            paths.push_back(Restore(path));
        return paths;
    }

private:
    double m_scale;
};

PathsD Execute(ClipperLib::ClipType operation, const PathsD& subjects, const PathsD& clips, int precision)
{
    const Grid grid(precision);
    // Without this option the library would drop points in the middle of straight edges; here that
    // is left to TrimCollinear.
    ClipperLib::Clipper clipper(ClipperLib::ioPreserveCollinear);
    clipper.AddPaths(grid.Snap(subjects), ClipperLib::ptSubject, true);
    clipper.AddPaths(grid.Snap(clips), ClipperLib::ptClip, true);

    ClipperLib::Paths result;
    // With the non-zero rule, overlapping paths of the same winding merge, while an inner path
    // wound the other way cuts a hole.
    clipper.Execute(operation, result, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return grid.Restore(result);
}

/// Exact: the products need more than 64 bits at a fine precision.
bool AreCollinear(const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b, const ClipperLib::IntPoint& c)
{
    __extension__ using Wide = __int128;
    // Widening one factor widens the whole product. Snapped paths stay below 1e18, so the
    // differences fit 64 bits. Coinciding neighbours also count as collinear.
    return Wide{b.X - a.X} * (c.Y - b.Y) == Wide{b.Y - a.Y} * (c.X - b.X);
}

} // namespace

PathsD Union(const PathsD& subjects, int precision)
{
    return Execute(ClipperLib::ctUnion, subjects, {}, precision);
}

PathsD Intersect(const PathsD& subjects, const PathsD& clips, int precision)
{
    return Execute(ClipperLib::ctIntersection, subjects, clips, precision);
}

PathsD Difference(const PathsD& subjects, const PathsD& clips, int precision)
{
    return Execute(ClipperLib::ctDifference, subjects, clips, precision);
}

PathsD InflatePaths(const PathsD& paths, double delta, int precision, double miterLimit)
{
    const Grid grid(precision);
    // Written as a negation so that a NaN delta is turned away as well.
    if (!(std::abs(delta * grid.Scale()) < kMaxScaledCoordinate))
        return {};

    ClipperLib::ClipperOffset offset(miterLimit);
    offset.AddPaths(grid.Snap(paths), ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
    ClipperLib::Paths result;
    // The offset has to be in grid units too: 0.5 at precision 3 is 500.
    offset.Execute(result, delta * grid.Scale());

    // The library always hands outer paths back counter-clockwise.
    if (Area(paths) < 0.0)
        ClipperLib::ReversePaths(result);
    return grid.Restore(result);
}

double Area(const PathD& path)
{
    double doubleArea = 0.0;
    for (size_t i = 2; i < path.size(); ++i)
        doubleArea += Cross2D(path[i - 1] - path[0], path[i] - path[0]);
    return doubleArea / 2.0;
}

double Area(const PathsD& paths)
{
    double area = 0.0;
    for (const PathD& path : paths)
        area += Area(path);
    return area;
}

PathD TrimCollinear(const PathD& path, int precision)
{
    const Grid grid(precision);
    ClipperLib::Path kept;
    for (const ClipperLib::IntPoint& point : grid.Snap(path))
    {
        // For (0, 0), (1, 0), (2, 0) the middle point goes when the third arrives. Spikes go the
        // same way: (0, 0), (5, 0), (0, 0) loses the 5, and the test below then keeps the start
        // from being added twice.
        while (kept.size() >= 2 && AreCollinear(kept[kept.size() - 2], kept.back(), point))
            kept.pop_back();
        if (kept.empty() || kept.back() != point)
            kept.push_back(point);
    }

    // What remains is the seam between the last point and the first.
    while (kept.size() >= 3)
    {
        // A repeated first point counts as collinear and is removed here. Every removal changes
        // the seam, so both sides are tested again.
        if (AreCollinear(kept[kept.size() - 2], kept.back(), kept.front()))
            kept.pop_back();
        else if (AreCollinear(kept.back(), kept[0], kept[1]))
            kept.erase(kept.begin());
        else
            return grid.Restore(kept);
    }
    // Fewer than three points are left, so the path encloses nothing.
    return {};
}

std::pair<int64_t, int64_t> PointKey(const glm::dvec2& point, int precision)
{
    // Points share a key when they round to the same grid point, not whenever they are close: at
    // precision 2, 1.001 and 1.004 both give 100, but 1.006 gives 101.
    const ClipperLib::IntPoint snapped = Grid(precision).Snap(point);
    return {snapped.X, snapped.Y};
}

PathD ToPath(std::span<const glm::vec2> polygon)
{
    return {polygon.begin(), polygon.end()};
}

Polygon2D ToPolygon(const PathD& path)
{
    // Each coordinate is rounded to single precision here.
    return {path.begin(), path.end()};
}

PolygonSet ToPolygons(const PathsD& paths)
{
    PolygonSet polygons;
    for (const PathD& path : paths)
        polygons.push_back(ToPolygon(path));
    return polygons;
}

void AppendPolygonPaths(PathsD& paths, const PolygonSet& polygons)
{
    for (const Polygon2D& polygon : polygons)
        paths.push_back(ToPath(polygon));
}

} // namespace Qrx::Clipping
