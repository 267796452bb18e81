#include "Quarrix/Source/enhance/ToolShape.h"

#include "Quarrix/Source/compute/Utils.h"
#include "Quarrix/Source/math/Angles.h"
#include "Quarrix/Source/math/ArcTessellation.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>

namespace Qrx::Tools
{
namespace
{
constexpr float kChordAngle = glm::radians(5.0f);
/// Corners closer than this, and turns that move a corner by less, are none.
constexpr float kCornerTolerance = 1e-5f;

void AppendArcInterior(Polygon2D& points, const Tool::Segment& arc)
{
    const glm::vec2 first = points.back() - arc.center;
    const glm::vec2 last = arc.end - arc.center;
    // A half circle runs clockwise.
    const float angle = std::abs(SignedAngle2D(first, last)) * (Cross2D(first, last) > 0.0f ? 1.0f : -1.0f);
    const float chords = std::max(2.0f, std::ceil(std::abs(angle) / kChordAngle));
    AppendArcPoints(points, arc.center, first, static_cast<uint32_t>(chords) - 1,
                    [&](uint32_t k) { return angle * static_cast<float>(k) / chords; });
}

float LargestCornerRadius(const Tool::Profile& profile, const Polygon2D& points)
{
    float radius = profile.outerRadius;
    for (const glm::vec2& point : points)
    {
        // The radius of the rounding that passes through the point.
        const glm::vec2 inset = glm::max(glm::vec2(profile.outerRadius - point.x, point.y - profile.offset), 0.0f);
        radius = std::min(radius, inset.x + inset.y + std::sqrt(2.0f * inset.x * inset.y));
    }
    return radius;
}
/// Boxes that hold every segment of each run with the circles of its arcs, the segment's start included.
std::vector<glm::vec4> ChunkBoxes(const Tool::Profile& profile, glm::uvec2 segments)
{
    std::vector<glm::vec4> boxes;
    if (segments.y - segments.x <= kMostSegmentsVisitedWhole)
        return boxes;
    for (uint32_t first = segments.x; first < segments.y; first += kSegmentsPerChunk)
    {
        glm::vec2 low = first == 0 ? profile.start : profile.segments[first - 1].end, high = low;
        for (uint32_t i = first; i < std::min(first + kSegmentsPerChunk, segments.y); ++i)
        {
            const Tool::Segment& segment = profile.segments[i];
            const float radius = segment.IsArc() ? glm::distance(segment.end, segment.center) : 0.0f;
            const glm::vec2 middle = segment.IsArc() ? segment.center : segment.end;
            low = glm::min(low, glm::min(segment.end, middle - radius));
            high = glm::max(high, glm::max(segment.end, middle + radius));
        }
        boxes.emplace_back(low, high);
    }
    return boxes;
}

/// The corners where a straight outline turns, counter-clockwise; none for an outline with arcs or without area. The
/// profile form may run out along a line and back along it.
Polygon2D OutlineCorners(const Tool::Profile& profile)
{
    const auto segments = profile.Segments();
    if (segments.empty() || std::ranges::any_of(segments, &Tool::Segment::IsArc))
        return {};
    Polygon2D corners = RemoveDuplicatePoints(SampleProfile(profile), kCornerTolerance);
    for (size_t i = 0; corners.size() >= 3 && i < corners.size();)
    {
        const glm::vec2 before = corners[(i + corners.size() - 1) % corners.size()];
        const glm::vec2 after = corners[(i + 1) % corners.size()];
        if (std::abs(Cross2D(corners[i] - before, after - corners[i])) <= kCornerTolerance * kCornerTolerance ||
            glm::distance(before, after) <= kCornerTolerance)
        {
            corners.erase(corners.begin() + static_cast<std::ptrdiff_t>(i));
            i = i > 0 ? i - 1 : 0;
        }
        else
            ++i;
    }
    if (corners.size() < 3)
        return {};
    return MakeCounterClockwise(std::move(corners));
}

/// The part of a polygon on the left of the line through `from` along `along`. Where the polygon turns both ways the
/// parts come back joined along the line, which makes the result fail `IsConvexPolygon`.
Polygon2D ClipLeftOf(const Polygon2D& polygon, glm::vec2 from, glm::vec2 along)
{
    Polygon2D clipped;
    for (size_t i = 0; i < polygon.size(); ++i)
    {
        const glm::vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        const float sideA = Cross2D(along, a - from), sideB = Cross2D(along, b - from);
        if (sideA >= 0.0f)
            clipped.push_back(a);
        if ((sideA < 0.0f) != (sideB < 0.0f) && sideA != sideB)
            clipped.push_back(a + (b - a) * (sideA / (sideA - sideB)));
    }
    return clipped;
}

/// The polygon without repeated corners and corners on a straight way; empty unless what is left is convex,
/// counter-clockwise, goes round once and has area.
Polygon2D ConvexOrEmpty(const Polygon2D& polygon)
{
    Polygon2D corners = RemoveDuplicatePoints(polygon, kCornerTolerance);
    for (size_t i = 0; corners.size() >= 3 && i < corners.size();)
    {
        const glm::vec2 before = corners[(i + corners.size() - 1) % corners.size()];
        const glm::vec2 after = corners[(i + 1) % corners.size()];
        const glm::vec2 in = corners[i] - before, out = after - corners[i];
        if (std::abs(Cross2D(in, out)) <= kCornerTolerance * kCornerTolerance && glm::dot(in, out) > 0.0f)
        {
            corners.erase(corners.begin() + static_cast<std::ptrdiff_t>(i));
            i = i > 0 ? i - 1 : 0;
        }
        else
            ++i;
    }
    if (corners.size() < 3 || PolygonDoubleArea(corners) <= kCornerTolerance)
        return {};
    float turned = 0.0f;
    for (size_t i = 0; i < corners.size(); ++i)
    {
        const glm::vec2 in = corners[i] - corners[(i + corners.size() - 1) % corners.size()];
        const glm::vec2 out = corners[(i + 1) % corners.size()] - corners[i];
        if (Cross2D(in, out) <= 0.0f)
            return {};
        turned += SignedAngle2D(in, out);
    }
    return std::abs(turned - glm::two_pi<float>()) < 1e-3f ? corners : Polygon2D{};
}

bool HoldsPolygon(const Polygon2D& convex, const Polygon2D& polygon)
{
    return std::ranges::all_of(polygon,
                               [&](glm::vec2 point)
                               {
                                   for (size_t i = 0; i < convex.size(); ++i)
                                   {
                                       const glm::vec2 a = convex[i], b = convex[(i + 1) % convex.size()];
                                       if (Cross2D(b - a, point - a) < -kCornerTolerance * glm::distance(a, b))
                                           return false;
                                   }
                                   return true;
                               });
}

/// The convex parts that the lines of the inward corners' edges cut out of the outline: at each such corner the line
/// of either edge, or none. Each wall of the outline lies in one of them with what is beside it up to the next
/// inward corner.
std::vector<Polygon2D> LargeConvexPieces(const Polygon2D& corners)
{
    std::vector<std::pair<glm::vec2, glm::vec2>> reflex; // Each inward corner, and the way of the edge that leaves it.
    std::vector<glm::vec2> arriving;
    for (size_t i = 0; i < corners.size(); ++i)
    {
        const glm::vec2 before = corners[(i + corners.size() - 1) % corners.size()];
        const glm::vec2 after = corners[(i + 1) % corners.size()];
        if (Cross2D(corners[i] - before, after - corners[i]) < 0.0f)
        {
            reflex.emplace_back(corners[i], after - corners[i]);
            arriving.push_back(corners[i] - before);
        }
    }
    if (reflex.empty())
        return {corners};
    if (reflex.size() > kMostReflexCornersCovered)
        return {};

    std::vector<Polygon2D> pieces;
    size_t choices = 1;
    for (size_t k = 0; k < reflex.size(); ++k)
        choices *= 3;
    for (size_t choice = 0; choice < choices; ++choice)
    {
        Polygon2D piece = corners;
        for (size_t k = 0, rest = choice; k < reflex.size() && !piece.empty(); ++k, rest /= 3)
            if (rest % 3 != 0)
                piece = ClipLeftOf(piece, reflex[k].first, rest % 3 == 1 ? arriving[k] : reflex[k].second);
        piece = ConvexOrEmpty(piece);
        if (!piece.empty())
            pieces.push_back(std::move(piece));
    }

    // A piece within another adds nothing.
    std::vector<Polygon2D> largest;
    for (size_t i = 0; i < pieces.size(); ++i)
    {
        const auto holdsIt = [&](size_t j)
        { return j != i && HoldsPolygon(pieces[j], pieces[i]) && (!HoldsPolygon(pieces[i], pieces[j]) || j < i); };
        bool held = false;
        for (size_t j = 0; j < pieces.size() && !held; ++j)
            held = holdsIt(j);
        if (!held)
            largest.push_back(pieces[i]);
    }
    return largest;
}
} // namespace

ToolShape::ToolShape(const Tool& tool)
{
    const uint32_t count = tool.profile.pointCount;
    const Polygon2D points = SampleProfile(tool.profile);
    surfaceSegments = tool.revolved && IsRing(tool.profile) ? glm::uvec2(1, count - 1) : glm::uvec2(0, count);
    sense = IsClockwise(points) ? -1.0f : 1.0f;
    surfaceChunks = ChunkBoxes(tool.profile, surfaceSegments);
    cornerRadius = LargestCornerRadius(tool.profile, points);
    if (!tool.revolved && !tool.convex)
        pieces = ConvexPiecesOfOutline(tool.profile);
}

std::vector<std::array<glm::vec2, 3>> TriangulateOutline(const Tool::Profile& profile)
{
    Polygon2D corners = OutlineCorners(profile);

    if (corners.size() > kMostOutlinePieces + 2)
        return {};

    const auto isEar = [&](size_t i)
    {
        const size_t n = corners.size();
        const glm::vec2 a = corners[(i + n - 1) % n], b = corners[i], c = corners[(i + 1) % n];
        if (Cross2D(b - a, c - b) <= kCornerTolerance * kCornerTolerance)
            return false;
        // No other corner within or on the triangle, or the cut from a to c would leave the outline.
        for (const glm::vec2& other : corners)
            if (other != a && other != b && other != c && Cross2D(b - a, other - a) >= 0.0f &&
                Cross2D(c - b, other - b) >= 0.0f && Cross2D(a - c, other - c) >= 0.0f)
                return false;
        return true;
    };
    std::vector<std::array<glm::vec2, 3>> triangles;
    while (corners.size() >= 3)
    {
        size_t ear = 0;
        while (ear < corners.size() && !isEar(ear))
            ++ear;
        if (ear == corners.size())
            break; // Only an outline that crosses itself has no ear; the triangles so far still lie within it.
        const size_t n = corners.size();
        triangles.push_back({corners[(ear + n - 1) % n], corners[ear], corners[(ear + 1) % n]});
        corners.erase(corners.begin() + static_cast<std::ptrdiff_t>(ear));
    }
    return triangles;
}

std::vector<Polygon2D> ConvexPiecesOfOutline(const Tool::Profile& profile)
{
    std::vector<Polygon2D> pieces;
    size_t slots = 0;
    const auto add = [&](const Polygon2D& piece)
    {
        if (piece.size() <= kMostPieceCorners && slots + 1 + piece.size() <= kMostPieceSlots)
        {
            pieces.push_back(piece);
            slots += 1 + piece.size();
        }
    };
    const Polygon2D corners = OutlineCorners(profile);
    if (corners.size() <= kMostOutlinePieces + 2)
        for (const Polygon2D& piece : LargeConvexPieces(corners))
            add(piece);
    for (const auto& triangle : TriangulateOutline(profile))
        add(Polygon2D(triangle.begin(), triangle.end()));
    return pieces;
}

Polygon2D SampleProfile(const Tool::Profile& profile)
{
    Polygon2D points{profile.start};
    for (const Tool::Segment& segment : profile.Segments())
    {
        if (segment.IsArc())
            AppendArcInterior(points, segment);
        if (segment.end != points.back())
            points.push_back(segment.end);
    }
    return points;
}

bool IsRing(const Tool::Profile& profile)
{
    const auto segments = profile.Segments();
    return segments.size() > 3 && Utils::NearlyEqual2D(profile.start, segments.back().end) &&
           Utils::NearlyEqual2D(segments.front().end, segments[segments.size() - 2].end);
}
} // namespace Qrx::Tools
