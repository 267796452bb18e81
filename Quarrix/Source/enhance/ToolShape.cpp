#include "Quarrix/Source/enhance/ToolShape.h"

#include "Quarrix/Source/compute/Utils.h"
#include "Quarrix/Source/math/Angles.h"
#include "Quarrix/Source/math/ArcTessellation.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <functional>
#include <optional>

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

struct InwardCorner
{
    glm::vec2 at;
    glm::vec2 arriving; ///< The way of the edge that ends in it.
    glm::vec2 leaving;  ///< The way of the edge that leaves it.
};

std::vector<InwardCorner> InwardCorners(const Polygon2D& corners)
{
    std::vector<InwardCorner> inward;
    for (size_t i = 0; i < corners.size(); ++i)
    {
        const glm::vec2 before = corners[(i + corners.size() - 1) % corners.size()];
        const glm::vec2 after = corners[(i + 1) % corners.size()];
        if (Cross2D(corners[i] - before, after - corners[i]) < 0.0f)
            inward.push_back({corners[i], corners[i] - before, after - corners[i]});
    }
    return inward;
}

/// The convex parts that the lines of the inward corners' edges cut out of the outline: at each such corner the line
/// of either edge, or none. Each wall of the outline lies in one of them with what is beside it up to the next
/// inward corner. Only for a few inward corners, as the choices multiply with each.
std::vector<Polygon2D> PiecesOfEveryChoice(const Polygon2D& corners, const std::vector<InwardCorner>& inward)
{
    std::vector<Polygon2D> pieces;
    size_t choices = 1;
    for (size_t k = 0; k < inward.size(); ++k)
        choices *= 3;
    for (size_t choice = 0; choice < choices; ++choice)
    {
        Polygon2D piece = corners;
        for (size_t k = 0, rest = choice; k < inward.size() && !piece.empty(); ++k, rest /= 3)
            if (rest % 3 != 0)
                piece = ClipLeftOf(piece, inward[k].at, rest % 3 == 1 ? inward[k].arriving : inward[k].leaving);
        piece = ConvexOrEmpty(piece);
        if (!piece.empty())
            pieces.push_back(std::move(piece));
    }
    return pieces;
}

/// The convex hull, counter-clockwise.
Polygon2D ConvexHull(Polygon2D points)
{
    std::ranges::sort(points, [](glm::vec2 a, glm::vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    Polygon2D hull(2 * points.size());
    size_t count = 0;
    for (int pass = 0; pass < 2; ++pass)
    {
        const size_t floor = count;
        for (const glm::vec2 point : points)
        {
            while (count >= floor + 2 && Cross2D(hull[count - 1] - hull[count - 2], point - hull[count - 1]) <= 0.0f)
                --count;
            hull[count++] = point;
        }
        --count; // The last of one chain is the first of the other.
        std::ranges::reverse(points);
    }
    hull.resize(count);
    return hull;
}

/// Whether some edge of the outline passes through the inside of a convex piece, more than the corner tolerance deep.
std::optional<size_t> EdgeThroughPiece(const Polygon2D& corners, const Polygon2D& piece)
{
    for (size_t i = 0; i < corners.size(); ++i)
    {
        const glm::vec2 a = corners[i], b = corners[(i + 1) % corners.size()];
        float first = 0.0f, last = 1.0f;
        for (size_t k = 0; k < piece.size() && first < last; ++k)
        {
            const glm::vec2 from = piece[k], along = piece[(k + 1) % piece.size()] - from;
            // The height over the piece's edge, less the tolerance, along the outline's edge: h(t) = atA + t (atB -
            // atA).
            const float margin = kCornerTolerance * glm::length(along);
            const float atA = Cross2D(along, a - from) - margin, atB = Cross2D(along, b - from) - margin;
            if (atA < 0.0f && atB < 0.0f)
                first = last;
            else if (atA < 0.0f)
                first = std::max(first, atA / (atA - atB));
            else if (atB < 0.0f)
                last = std::min(last, atA / (atA - atB));
        }
        if (first < last)
            return i;
    }
    return std::nullopt;
}

/// The convex piece within the outline that keeps one wall whole with as much beside it as a cut through each inward
/// corner leaves: the outline's hull on the inner side of the wall, cut at each inward corner within it, nearest
/// first, along the line of either edge of the corner or along the wall's own way, whichever keeps the wall and the
/// most of the piece. None when no cut keeps the wall.
Polygon2D PieceAlongWall(const Polygon2D& corners, const std::vector<InwardCorner>& inward, size_t wall)
{
    const glm::vec2 start = corners[wall], end = corners[(wall + 1) % corners.size()], way = end - start;
    const auto keepsWall = [&](glm::vec2 from, glm::vec2 along)
    {
        const float margin = -kCornerTolerance * glm::length(along);
        return Cross2D(along, start - from) >= margin && Cross2D(along, end - from) >= margin;
    };
    const auto within = [&](const Polygon2D& piece, glm::vec2 point)
    {
        for (size_t k = 0; k < piece.size(); ++k)
        {
            const glm::vec2 along = piece[(k + 1) % piece.size()] - piece[k];
            if (Cross2D(along, point - piece[k]) <= kCornerTolerance * glm::length(along))
                return false;
        }
        return true;
    };

    Polygon2D piece = ClipLeftOf(ConvexHull(corners), start, way);
    std::vector<InwardCorner> nearestFirst = inward;
    const glm::vec2 middle = 0.5f * (start + end);
    std::ranges::sort(nearestFirst, [&](const InwardCorner& a, const InwardCorner& b)
                      { return glm::distance(a.at, middle) < glm::distance(b.at, middle); });
    for (const InwardCorner& corner : nearestFirst)
    {
        if (!within(piece, corner.at))
            continue;
        // The outside at the corner lies on the right of each of these lines.
        std::vector<glm::vec2> cuts{corner.arriving, corner.leaving};
        if (Cross2D(-way, corner.leaving) <= 0.0f && Cross2D(-way, -corner.arriving) <= 0.0f)
            cuts.push_back(-way); // Parallel to the wall, which lies on its left.
        Polygon2D best;
        float bestArea = 0.0f;
        for (const glm::vec2 along : cuts)
        {
            if (!keepsWall(corner.at, along))
                continue;
            Polygon2D cut = ClipLeftOf(piece, corner.at, along);
            const float area = cut.size() >= 3 ? PolygonDoubleArea(cut) : 0.0f;
            if (area > bestArea)
            {
                best = std::move(cut);
                bestArea = area;
            }
        }
        if (best.empty())
            return {};
        piece = std::move(best);
    }

    // An edge that no inward corner's cut kept out.
    for (size_t cuts = 0; cuts < corners.size(); ++cuts)
    {
        const auto edge = EdgeThroughPiece(corners, piece);
        if (!edge)
            return ConvexOrEmpty(piece);
        const glm::vec2 from = corners[*edge], along = corners[(*edge + 1) % corners.size()] - from;
        if (!keepsWall(from, along))
            return {};
        piece = ClipLeftOf(piece, from, along);
        if (piece.size() < 3)
            return {};
    }
    return {};
}

/// Large convex pieces within the outline, so that each wall lies whole in one of them with what is beside it up to
/// the next inward corner.
std::vector<Polygon2D> LargeConvexPieces(const Polygon2D& corners)
{
    const std::vector<InwardCorner> inward = InwardCorners(corners);
    if (inward.empty())
        return {corners};

    std::vector<Polygon2D> pieces;
    if (inward.size() <= kMostReflexCornersCovered)
        pieces = PiecesOfEveryChoice(corners, inward);
    else
    {
        for (size_t wall = 0; wall < corners.size(); ++wall)
            if (Polygon2D piece = PieceAlongWall(corners, inward, wall); !piece.empty())
                pieces.push_back(std::move(piece));
        // The largest first, should they not all find room.
        std::ranges::stable_sort(pieces, std::greater{},
                                 [](const Polygon2D& piece) { return PolygonDoubleArea(piece); });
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
    for (const Polygon2D& piece : LargeConvexPieces(OutlineCorners(profile)))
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
