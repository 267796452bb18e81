/*
 * Builds closed triangle solids from a profile outline: a prism between two heights, or a body
 * with one flat face and one that follows half an ellipse. Arcs are tessellated and the outline is
 * made clockwise first, since the facing of caps and walls rests on that order. For the elliptic
 * body the outline is refined to find strip borders, and both the triangles and the rim are then
 * cut at these borders. Both use the same crossing points, so the faces and walls meet corner to
 * corner.
 */
#include "Ostrel/tools/mesh/SectionSolid.h"
#include "Ostrel/tools/profile/ProfileMath.h"
#include "Quarrix/Source/math/TriangulatePolygon.h"

#include <glm/common.hpp>
#include <glm/vector_relational.hpp>

#include <algorithm>

namespace Ostrel
{
namespace
{

using Qrx::Polygon2D;

/// Fractions of an elliptic face's range: how closely it is followed, which is also the narrowest strip; and how
/// near to its end an edge may be split.
constexpr double kCurveTolerance = 0.01;
constexpr double kSplitMargin = 0.001;

/// Enough for a half circle; it bounds the work for a face that is absurdly steep.
constexpr int kMostRefinements = 10;

using Triangle2D = std::array<glm::vec2, 3>;
using Triangle3D = std::array<glm::vec3, 3>;

// Profile y becomes z and the height becomes y. The swap changes handedness, which is why a
// clockwise triangle faces +y: (0,0), (0,1), (1,0) gives the normal (0,1,0).
glm::vec3 Lift(glm::vec2 point, float height)
{
    return {point.x, height, point.y};
}

// Two corners coincide when they differ by at most the epsilon on each axis. Such a triangle has
// no usable normal.
bool HasCoincidentCorners(const Triangle3D& corners)
{
    const auto same = [&](int i, int j)
    { return glm::all(glm::lessThanEqual(glm::abs(corners[i] - corners[j]), glm::vec3(kProfileEpsilon))); };
    return same(0, 1) || same(1, 2) || same(2, 0);
}

void AppendFlatTriangle(Solid& solid, const Triangle3D& corners)
{
    if (HasCoincidentCorners(corners))
        return;
    const glm::vec3 normal = glm::normalize(glm::cross(corners[1] - corners[0], corners[2] - corners[0]));
    for (const glm::vec3 corner : corners)
        solid.push_back({corner, normal});
}

/// A clockwise triangle of the profile plane faces up, along +y.
Triangle2D Facing(const Triangle2D& triangle, bool up)
{
    // Swapping the last two corners reverses the winding and so the normal.
    return up ? triangle : Triangle2D{triangle[0], triangle[2], triangle[1]};
}

void AppendCap(Solid& solid, std::span<const Triangle2D> triangles, bool facesUp, float height)
{
    for (const Triangle2D& triangle : triangles)
    {
        const auto [a, b, c] = Facing(triangle, facesUp);
        AppendFlatTriangle(solid, {Lift(a, height), Lift(b, height), Lift(c, height)});
    }
}

/// `bottom` and `top` give the heights at a point of the clockwise outline.
template <typename Bottom, typename Top>
void AppendWalls(Solid& solid, const Polygon2D& outline, Bottom bottom, Top top)
{
    for (size_t i = 0; i < outline.size(); ++i)
    {
        const glm::vec2 from = outline[i];
        const glm::vec2 to = outline[(i + 1) % outline.size()];
        // Along a clockwise outline these two triangles face outwards as long as `top` is not
        // below `bottom`. Where the heights meet, at the end of an elliptic face, the collapsed
        // triangles are dropped by AppendFlatTriangle.
        AppendFlatTriangle(solid, {Lift(from, bottom(from)), Lift(to, bottom(to)), Lift(to, top(to))});
        AppendFlatTriangle(solid, {Lift(to, top(to)), Lift(from, top(from)), Lift(from, bottom(from))});
    }
}

// Takes the section by value because tessellating its arcs changes it. Arcs go first, so that
// duplicates and winding are judged on the final points.
Polygon2D ClockwiseOutline(ToolSection section)
{
    section.TessellateArcs();
    Polygon2D outline = Qrx::RemoveDuplicatePoints(section.GetPositions(), kProfileEpsilon);
    if (!Qrx::IsClockwise(outline))
        std::ranges::reverse(outline);
    return outline;
}

std::vector<Triangle2D> Triangulate(const Polygon2D& outline)
{
    const std::vector<glm::vec2> corners = Qrx::TriangulatePolygon(outline);
    std::vector<Triangle2D> triangles;
    // The corners come as a flat list, three to a triangle.
    for (size_t i = 0; i + 2 < corners.size(); i += 3)
        triangles.push_back({corners[i], corners[i + 1], corners[i + 2]});
    return triangles;
}

/// The outline with the points that `appendEdge(from, to, result)` gives for each edge, ending with `to`.
template <typename AppendEdge>
Polygon2D SubdivideEdges(const Polygon2D& outline, AppendEdge appendEdge)
{
    // The outline must not be empty. The last edge ends at the first point again, so A, B, C
    // yields A, B, C, A and the final point is taken off.
    Polygon2D result = {outline.front()};
    for (size_t i = 0; i < outline.size(); ++i)
        appendEdge(outline[i], outline[(i + 1) % outline.size()], result);
    result.pop_back();
    return result;
}

/// The height of an elliptic face over the profile plane.
class EllipticCurve
{
public:
    // Widens the face's range until it holds the whole outline. The ellipse therefore spans the
    // outline even where the section gives a narrower range.
    EllipticCurve(const EllipticFace& face, const Polygon2D& outline) : m_face(face)
    {
        for (const glm::vec2 point : outline)
        {
            m_face.rangeStart = std::min<double>(m_face.rangeStart, point[Coordinate()]);
            m_face.rangeEnd = std::max<double>(m_face.rangeEnd, point[Coordinate()]);
        }
    }

    /// The profile coordinate that the height depends on.
    int Coordinate() const { return m_face.alongX ? 0 : 1; }
    double Width() const { return m_face.rangeEnd - m_face.rangeStart; }
    bool FacesUp() const { return m_face.middleHeight >= m_face.endHeight; }

    float Height(glm::vec2 point) const
    {
        // The circle's y is 0 at both ends of the range and 1 in the middle. For a range of 0 to
        // 10, an end height of 0 and a middle height of 5, the point at 2 has x = -0.6 and y =
        // 0.8, so its height is 4.
        return static_cast<float>(std::lerp(m_face.endHeight, m_face.middleHeight, OnUnitCircle(point).y));
    }

    glm::vec3 Normal(glm::vec2 point) const
    {
        // The normal of an ellipse is the circle point divided by the half axes. A flat face has
        // no rise to divide by and counts as facing up, in line with FacesUp.
        const double rise = std::abs(m_face.middleHeight - m_face.endHeight);
        if (rise == 0.0)
            return {0.0f, 1.0f, 0.0f};

        const glm::vec2 normal = glm::normalize(OnUnitCircle(point) / glm::dvec2(Width() / 2.0, rise));
        glm::vec2 sideways(0.0f);
        sideways[Coordinate()] = normal.x;
        // For a face that bulges down only the height part changes sign; the sideways part already
        // points away from the middle.
        return Lift(sideways, FacesUp() ? normal.y : -normal.y);
    }

    /// Appends points up to `to`, close enough that the face's rim is straight between them.
    void RefineEdge(glm::vec2 from, glm::vec2 to, Polygon2D& result, int levelsLeft = kMostRefinements) const
    {
        const glm::vec2 middle = (from + to) / 2.0f;
        // Compares the chord's middle with the curve there. With the range and heights above, the
        // edge from 0 to 5 has its chord at 2.5 and the curve at about 4.33, far beyond the
        // tolerance of 0.1, so it is halved. An edge along which the height is constant has no sag
        // and stays whole.
        const double sag = (Height(from) + Height(to)) / 2.0 - Height(middle);
        if (levelsLeft > 0 && std::abs(sag) >= kCurveTolerance * Width())
        {
            RefineEdge(from, middle, result, levelsLeft - 1);
            RefineEdge(middle, to, result, levelsLeft - 1);
            return;
        }
        result.push_back(to);
    }

private:
    glm::dvec2 OnUnitCircle(glm::vec2 point) const
    {
        // Rounding could put x just beyond 1 and make the root's argument negative, hence the
        // clamp. The width must not be zero, which BuildEllipticSolid checks before it asks for a
        // height.
        const double x = std::clamp(2.0 * (point[Coordinate()] - m_face.rangeStart) / Width() - 1.0, -1.0, 1.0);
        return {x, std::sqrt(1.0 - x * x)};
    }

    EllipticFace m_face;
};

/// Cuts edges and triangles into strips across the curve, so that lifting their corners follows it.
class StripCutter
{
public:
    /// The strips' borders go through the points of an outline that is refined for the curve.
    StripCutter(const EllipticCurve& curve, const Polygon2D& outline)
        : m_coordinate(curve.Coordinate()), m_margin(static_cast<float>(kSplitMargin * curve.Width()))
    {
        std::vector<float> values;
        for (const glm::vec2 point : outline)
            values.push_back(point[m_coordinate]);
        std::ranges::sort(values);

        // Borders closer than the tolerance to the last one kept are left out. On a width of 10
        // the values 0, 0.05 and 0.12 leave the borders 0 and 0.12.
        for (const float value : values)
        {
            if (m_borders.empty() || value - m_borders.back() >= kCurveTolerance * curve.Width())
                m_borders.push_back(value);
        }
    }

    /// Appends the points up to `to`.
    void CutEdge(glm::vec2 from, glm::vec2 to, Polygon2D& result) const
    {
        if (BordersCrossed(from, to).empty())
        {
            result.push_back(to);
            return;
        }
        // The crossing lies exactly on a border, and the margin keeps that border out of both
        // halves. Each half thus crosses fewer borders than the whole, which ends the recursion.
        const glm::vec2 middle = MiddleCrossing(from, to);
        CutEdge(from, middle, result);
        CutEdge(middle, to, result);
    }

    // Splits the edge that crosses the most borders until no edge crosses one. Where an edge is
    // cut depends on its two ends alone, so neighbouring triangles and CutEdge arrive at the same
    // points and leave no gaps.
    void CutTriangle(Triangle2D triangle, std::vector<Triangle2D>& result) const
    {
        const auto crossings = [&](int edge)
        { return BordersCrossed(triangle[edge], triangle[(edge + 1) % 3]).size(); };
        const int longest = std::ranges::max({0, 1, 2}, {}, crossings);
        if (crossings(longest) == 0)
        {
            result.push_back(triangle);
            return;
        }

        // Brings the chosen edge to the front. Turning the corners round in a cycle keeps the
        // winding, and so do the two halves below.
        std::ranges::rotate(triangle, triangle.begin() + longest);
        const auto [from, to, apex] = triangle;
        const glm::vec2 middle = MiddleCrossing(from, to);
        CutTriangle({from, middle, apex}, result);
        CutTriangle({middle, to, apex}, result);
    }

private:
    // The borders strictly between the ends, less the margin at each. With borders 0, 2, 5, 8 and
    // 10, an edge from 2 to 8 crosses only 5. The second search starts at `first`, so an edge
    // shorter than two margins gives an empty span and not a reversed one.
    std::span<const float> BordersCrossed(glm::vec2 a, glm::vec2 b) const
    {
        const auto [low, high] = std::minmax(a[m_coordinate], b[m_coordinate]);
        const auto first = std::ranges::upper_bound(m_borders, low + m_margin);
        return {first, std::lower_bound(first, m_borders.end(), high - m_margin)};
    }

    /// The same point whichever way the edge runs, so that two triangles agree on it.
    glm::vec2 MiddleCrossing(glm::vec2 a, glm::vec2 b) const
    {
        // The edge must cross at least one border. Ordering the ends makes the rounding equal for
        // both directions.
        if (a[m_coordinate] > b[m_coordinate])
            std::swap(a, b);
        const std::span<const float> borders = BordersCrossed(a, b);
        const float border = borders[borders.size() / 2];
        glm::vec2 crossing = a + (b - a) * ((border - a[m_coordinate]) / (b[m_coordinate] - a[m_coordinate]));
        // Interpolation may miss the border by a rounding error, so the coordinate is set to it
        // outright.
        crossing[m_coordinate] = border;
        return crossing;
    }

    int m_coordinate;
    float m_margin;
    std::vector<float> m_borders;
};

// Each corner gets the curve's own normal, which shades the strips as one smooth face. The last
// field marks the vertices as part of the elliptic face.
void AppendEllipticFace(Solid& solid, std::span<const Triangle2D> triangles, const EllipticCurve& curve)
{
    const auto lift = [&](glm::vec2 point) { return Lift(point, curve.Height(point)); };
    for (const Triangle2D& triangle : triangles)
    {
        const Triangle2D corners = Facing(triangle, curve.FacesUp());
        if (HasCoincidentCorners({lift(corners[0]), lift(corners[1]), lift(corners[2])}))
            continue;
        for (const glm::vec2 corner : corners)
            solid.push_back({lift(corner), curve.Normal(corner), true});
    }
}

} // namespace

Solid BuildExtrudedSolid(const ToolSection& section)
{
    const Polygon2D outline = ClockwiseOutline(section);
    const std::vector<Triangle2D> triangles = Triangulate(outline);
    // The bounds may come in either order.
    const auto low = static_cast<float>(std::ranges::min(section.extrusionBounds));
    const auto high = static_cast<float>(std::ranges::max(section.extrusionBounds));

    Solid solid;
    AppendCap(solid, triangles, false, low);
    // Without a noticeable thickness the solid is just the one cap, facing down.
    if (high - low > kProfileEpsilon)
    {
        AppendCap(solid, triangles, true, high);
        AppendWalls(
            solid, outline, [=](glm::vec2) { return low; }, [=](glm::vec2) { return high; });
    }
    return solid;
}

Solid BuildEllipticSolid(const ToolSection& section)
{
    const Polygon2D outline = ClockwiseOutline(section);
    const EllipticCurve curve(section.ellipticFace, outline);
    // Rejects a width that is zero, subnormal, infinite or not a number before anything divides by
    // it.
    if (outline.size() < 2 || !std::isnormal(curve.Width()))
        return {};

    const auto refine = [&](glm::vec2 from, glm::vec2 to, Polygon2D& result) { curve.RefineEdge(from, to, result); };
    const StripCutter cutter(curve, SubdivideEdges(outline, refine));

    // Triangulate first and cut then: points along a straight edge would give slivers that stand up when lifted.
    std::vector<Triangle2D> triangles;
    for (const Triangle2D& triangle : Triangulate(outline))
        cutter.CutTriangle(triangle, triangles);
    const auto cut = [&](glm::vec2 from, glm::vec2 to, Polygon2D& result) { cutter.CutEdge(from, to, result); };
    // The flat cap is built from the cut triangles too, so the walls need this rim on both their
    // edges.
    const Polygon2D rim = SubdivideEdges(outline, cut);

    const auto flatHeight = static_cast<float>(section.ellipticFace.endHeight);
    const auto flat = [&](glm::vec2) { return flatHeight; };
    const auto curved = [&](glm::vec2 point) { return curve.Height(point); };

    Solid solid;
    AppendEllipticFace(solid, triangles, curve);
    AppendCap(solid, triangles, !curve.FacesUp(), flatHeight);
    // AppendWalls needs the lower height first. A face that bulges down lies below the flat one,
    // so the two change places.
    if (curve.FacesUp())
        AppendWalls(solid, rim, flat, curved);
    else
        AppendWalls(solid, rim, curved, flat);
    return solid;
}

} // namespace Ostrel
