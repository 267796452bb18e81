/*
 * Recovers a turning profile from a triangle mesh. The mesh is first moved so that the middle of
 * its bounds lies on the z axis, and each triangle is tested for being a possible facet of a body
 * of revolution. If all pass, the triangles are cut with the plane y = 0, the cuts are clipped to
 * the side x >= 0, and the remaining segments are chained into one outline. A failed test or a
 * broken chain gives no profile, and the cylinder around the bounds is there as the approximate
 * answer. Profile points are (z, distance from the axis), relative to the axis that is handed on
 * with them.
 */
#include "Quarrix/Source/turning/MeshProfile.h"

#include "Quarrix/Source/compute/ScopedGpuTimer.h"
#include "Quarrix/Source/math/AABB.h"

#include <algorithm>
#include <numbers>

namespace Qrx
{
namespace
{

constexpr float kEndFaceThickness = 0.001f;
constexpr float kNearAxis = 0.1f;           ///< Nearer than this, the angle of a corner means little.
constexpr float kWidestFacet = 0.34906584f; ///< 20 degrees.
// Allows about 26 degrees between two directions.
constexpr float kParallelCosine = 0.9f;
constexpr float kOnPlane = 1e-6f;
constexpr float kShortestSegment = 1e-5f;
constexpr float kDuplicateShare = 0.1f; ///< Of a segment's length, between the midpoints of duplicates.
// Bridges gaps of up to about 0.32 between the ends of two segments.
constexpr float kWidestGapSquared = 0.1f;

using Triangle = std::array<glm::vec3, 3>;
using Segment = std::array<glm::vec2, 2>; ///< In the profile plane.

/// A mesh moved so that its axis, taken through the middle of its bounds, is the z axis.
struct CentredMesh
{
    std::vector<Triangle> triangles;
    AABB bounds;
    // What was subtracted from the points; its z is 0, so heights stay as they were.
    glm::vec3 axis;
};

CentredMesh Centre(const QRX_API::MeshView& mesh, const glm::mat4& transform)
{
    // The division drops one or two indices left over at the end.
    CentredMesh centred{.triangles = std::vector<Triangle>(mesh.indices.size() / 3)};
    for (std::size_t i = 0; i < 3 * centred.triangles.size(); ++i)
    {
        const auto& vertex = mesh.vertices[mesh.indices[i]];
        const glm::vec3 point = transform * glm::vec4(vertex.x, vertex.y, vertex.z, 1.0f);
        centred.triangles[i / 3][i % 3] = point;
        centred.bounds.Extend(point);
    }

    // Bounds from 10 to 30 in x and from -5 to 15 in y give the axis (20, 5, 0), and x then runs
    // from -10 to 10.
    centred.axis = glm::vec3(glm::vec2(centred.bounds.Center()), 0.0f);
    centred.bounds = {centred.bounds.min - centred.axis, centred.bounds.max - centred.axis};
    for (Triangle& triangle : centred.triangles)
        for (glm::vec3& corner : triangle)
            corner -= centred.axis;
    return centred;
}

// The point turned about the axis into the profile plane: its height, then its radius, which is
// never negative.
glm::vec2 AxialRadial(const glm::vec3& point)
{
    return {point.z, glm::length(glm::vec2(point))};
}

bool AreParallel(const Segment& s, const Segment& t)
{
    // The absolute value makes the direction of travel irrelevant. A segment without length
    // normalizes to NaN, fails the comparison and so is parallel to nothing.
    return std::abs(glm::dot(glm::normalize(s[1] - s[0]), glm::normalize(t[1] - t[0]))) >= kParallelCosine;
}

/// The two edges of a triangle that run along the profile: those from the corner opposite its most level edge.
std::array<Segment, 2> TriangleRadialSegments(const Triangle& triangle)
{
    // The height difference of the edge opposite `apex`. With corners at z = 0, 0 and 5 the rises
    // are 5, 5 and 0, so corner 2 is the apex and both segments run from z = 5 down to z = 0.
    const auto rise = [&](int apex) { return std::abs(triangle[(apex + 1) % 3].z - triangle[(apex + 2) % 3].z); };
    const int apex = rise(2) < std::min(rise(0), rise(1)) ? 2 : rise(1) < std::min(rise(0), rise(2)) ? 1 : 0;
    const glm::vec2 from = AxialRadial(triangle[apex]);
    return {{{from, AxialRadial(triangle[(apex + 1) % 3])}, {from, AxialRadial(triangle[(apex + 2) % 3])}}};
}

bool IsNarrowFacet(const Triangle& triangle)
{
    const auto angle = [&](int corner) { return std::atan2(triangle[corner].y, triangle[corner].x); };
    // Angles jump from 180 to -180 degrees at negative x. The remainder brings the difference back
    // into half a turn: 175 and -175 are 10 degrees apart, not 350.
    const auto spread = [&](int corner)
    { return std::abs(std::remainder(angle(0) - angle(corner), 2.0f * std::numbers::pi_v<float>)); };
    const bool nearAxis =
        std::ranges::any_of(triangle, [](const glm::vec3& p) { return AxialRadial(p).y <= kNearAxis; });
    return nearAxis || std::max(spread(1), spread(2)) <= kWidestFacet;
}

/// Whether the triangle could be a facet of a surface of revolution.
bool IsRevolvedFacet(const Triangle& triangle)
{
    const auto [lowest, highest] = std::minmax({triangle[0].z, triangle[1].z, triangle[2].z});
    // A triangle of an end face may span any angle, and has no profile direction to compare.
    if (highest - lowest < kEndFaceThickness)
        return true;
    const auto [first, second] = TriangleRadialSegments(triangle);
    // On a surface of revolution both edges follow the same profile line once turned into the
    // profile plane, whatever their angle about the axis.
    return IsNarrowFacet(triangle) && AreParallel(first, second);
}

/// Where the triangle meets the plane y = 0. An edge in the plane is taken from the triangle below it.
std::optional<Segment> TrianglePlaneSegment(Triangle triangle)
{
    // Snapping makes the exact comparisons with zero below reliable. The triangle is a copy, so
    // the mesh keeps its corners.
    for (glm::vec3& corner : triangle)
        if (std::abs(corner.y) < kOnPlane)
            corner.y = 0.0f;
    // Of two triangles that share an edge in the plane, one above and one below, this drops the
    // upper, so the edge is not found twice.
    if (std::ranges::none_of(triangle, [](const glm::vec3& corner) { return corner.y < 0.0f; }))
        return std::nullopt;

    Segment segment;
    std::size_t ends = 0;
    for (int corner = 0; corner < 3 && ends < segment.size(); ++corner)
    {
        const glm::vec3& p = triangle[corner];
        const glm::vec3& q = triangle[(corner + 1) % 3];
        // A corner on the plane counts only as the start of its edge, never as the end, so it
        // gives one crossing and not two. A triangle that touches the plane with one corner ends
        // up with a single crossing and no segment.
        if (p.y != 0.0f && p.y * q.y >= 0.0f)
            continue;
        // With y = 1 at `p` and y = -3 at `q`, the crossing lies a quarter of the way to `q`.
        const glm::vec3 crossing = p.y == 0.0f ? p : p + p.y / (p.y - q.y) * (q - p);
        segment[ends++] = {crossing.z, crossing.x};
    }
    return ends == segment.size() ? std::optional(segment) : std::nullopt;
}

/// The part of the segment at v >= 0, if it has one worth the name.
std::optional<Segment> ClipToHalfPlane(Segment segment)
{
    if (segment[0].y <= 0.0f && segment[1].y <= 0.0f)
        return std::nullopt;
    for (int end = 0; end < 2; ++end)
    {
        const glm::vec2 p = segment[end];
        const glm::vec2 q = segment[1 - end];
        if (std::abs(p.y) < kShortestSegment) // Rounding must not leave a hair-thin bore.
            segment[end].y = 0.0f;
        else if (p.y < 0.0f)
            segment[end] = {p.x + p.y / (p.y - q.y) * (q.x - p.x), 0.0f};
    }
    return glm::distance(segment[0], segment[1]) >= kShortestSegment ? std::optional(segment) : std::nullopt;
}

bool IsDuplicate(const Segment& segment, const Segment& kept)
{
    // Half the distance between the sums of the ends is the distance between the midpoints, so the
    // order of the ends does not matter.
    const float apart = 0.5f * glm::distance(segment[0] + segment[1], kept[0] + kept[1]);
    return apart < kDuplicateShare * glm::distance(segment[0], segment[1]) && AreParallel(segment, kept);
}

// One end of a segment in a list; the distance stays at FLT_MAX when a search finds none.
struct Endpoint
{
    float squaredDistance = FLT_MAX;
    std::size_t segment = 0;
    int end = 0;
};

Endpoint FindNearestEndpoint(std::span<const Segment> segments, const glm::vec2& point,
                             const Segment* skipped = nullptr)
{
    Endpoint nearest;
    for (std::size_t i = 0; i < segments.size(); ++i)
    {
        // `skipped` is recognized by its address, so it must point into `segments`.
        for (int end = 0; end < 2 && &segments[i] != skipped; ++end)
        {
            const glm::vec2 offset = segments[i][end] - point;
            if (glm::dot(offset, offset) < nearest.squaredDistance)
                nearest = {glm::dot(offset, offset), i, end};
        }
    }
    return nearest;
}

/// The endpoint that is farthest from all other segments: where an open outline starts.
Endpoint FindLoosestEndpoint(std::span<const Segment> segments)
{
    // Starts below zero so that a closed outline, where all gaps are 0, still yields an endpoint.
    Endpoint loosest{-1.0f};
    for (std::size_t i = 0; i < segments.size(); ++i)
    {
        for (int end = 0; end < 2; ++end)
        {
            const float gap = FindNearestEndpoint(segments, segments[i][end], &segments[i]).squaredDistance;
            if (gap > loosest.squaredDistance)
                loosest = {gap, i, end};
        }
    }
    return loosest;
}

/// The segments end to end; empty when they do not make one path.
Clipping::PathD ChainSegments(std::vector<Segment> segments)
{
    if (segments.empty())
        return {};

    Endpoint next = FindLoosestEndpoint(segments);
    Clipping::PathD path{segments[next.segment][next.end]};
    do
    {
        // Only the far end is added: the near end is taken to be the last point of the path, which
        // closes small gaps. The segments (0, 0)-(0, 5), (0, 5)-(10, 5) and (10, 5)-(10, 0) chain
        // into four points from (0, 0) to (10, 0).
        path.push_back(segments[next.segment][1 - next.end]);
        segments[next.segment] = segments.back();
        segments.pop_back();
        // Removal has moved the last segment, so old positions no longer hold. With no segments
        // left the distance is FLT_MAX, which ends the loop.
        next = FindNearestEndpoint(segments, path.back());
    } while (next.squaredDistance <= kWidestGapSquared);
    // Segments left over belong to a second path or lie beyond a wider gap.
    return segments.empty() ? path : Clipping::PathD{};
}

/// The section of the triangles with the half-plane y = 0, x > 0.
Clipping::PathD ConvertStlToProfile(std::span<const Triangle> triangles)
{
    const ScopedGpuTimer timer("ConvertStlToProfile");
    std::vector<Segment> segments;
    for (const Triangle& triangle : triangles)
    {
        auto segment = TrianglePlaneSegment(triangle);
        if (segment)
            segment = ClipToHalfPlane(*segment);
        if (segment && std::ranges::none_of(segments, [&](const Segment& kept) { return IsDuplicate(*segment, kept); }))
            segments.push_back(*segment);
    }
    return Clipping::TrimCollinear(ChainSegments(std::move(segments)), kProfilePrecision);
}

} // namespace

std::optional<TurningProfile> GetMeshTurningProfile(const QRX_API::MeshView& mesh, const glm::mat4& transform)
{
    const CentredMesh centred = Centre(mesh, transform);
    // A mesh without triangles passes this test, but then has no segments to chain.
    if (!std::ranges::all_of(centred.triangles, IsRevolvedFacet))
        return std::nullopt;
    Clipping::PathD outline = ConvertStlToProfile(centred.triangles);
    return outline.empty() ? std::nullopt : std::optional(TurningProfile(std::move(outline), centred.axis));
}

TurningProfile GetMeshBoundsProfile(const QRX_API::MeshView& mesh, const glm::mat4& transform)
{
    const auto [triangles, bounds, axis] = Centre(mesh, transform);
    TurningProfile profile;
    // The bounds are centred, so their maxima are half the side lengths: a box of 40 by 20 gives a
    // radius of 20.
    if (bounds.IsValid())
        profile = MakeCylinderProfile({axis.x, axis.y, bounds.min.z}, {axis.x, axis.y, bounds.max.z},
                                      std::max(bounds.max.x, bounds.max.y), 0.0f);
    profile.approximate = true;
    return profile;
}

} // namespace Qrx
