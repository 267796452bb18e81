/*
 * Reads measurements off a profile without changing it. Distances and corners come from segment
 * end points alone, so an arc's bulge between them is not counted; only the shape check also looks
 * at an arc's centre.
 */
#include "Ostrel/tools/profile/ProfileMath.h"

#include <algorithm>

namespace Ostrel
{
namespace
{

bool IsZero(float value)
{
    return std::abs(value) <= kProfileEpsilon;
}

} // namespace

// Needs a non-empty profile; ends equally far from the origin give the first.
glm::vec2 FarEnd(std::span<const ProfileSegment> profile)
{
    const glm::vec2 first = EndPoint(profile.front());
    const glm::vec2 last = EndPoint(profile.back());
    return glm::dot(last, last) > glm::dot(first, first) ? last : first;
}

// The maxima may come from different points: (3, 1) and (2, 5) give (3, 5).
glm::vec2 UpperCorner(std::span<const ProfileSegment> profile)
{
    return {std::ranges::max(profile, {}, &ProfileSegment::x).x, std::ranges::max(profile, {}, &ProfileSegment::y).y};
}

bool ToolSection::IsClosed() const
{
    return !segments.empty() && SamePoint(EndPoint(segments.front()), EndPoint(segments.back()));
}

std::vector<glm::vec2> ToolSection::GetPositions() const
{
    std::vector<glm::vec2> positions(segments.size());
    std::ranges::transform(segments, positions.begin(), EndPoint);
    return positions;
}

float ToolSection::GetRadialExtent() const
{
    if (!IsRevolved() || segments.empty())
        return 0.0f;
    // Two points are their own chord and would measure zero from it, so x serves instead.
    if (segments.size() < 3)
        return std::max(segments.front().x, segments.back().x);
    // Coinciding ends leave no chord to normalise.
    if (IsClosed())
        return 0.0f;

    const glm::vec2 first = EndPoint(segments.front());
    const glm::vec2 chord = glm::normalize(EndPoint(segments.back()) - first);
    float extent = 0.0f;
    // With ends (0, 0) and (0, 10), a point at (3, 5) gives 3.
    for (size_t i = 1; i + 1 < segments.size(); ++i)
        extent = std::max(extent, std::abs(Cross2D(chord, EndPoint(segments[i]) - first)));
    return extent;
}

ShapeParameters ToolSection::DetectStandardShape() const
{
    if (kind == SectionKind::Extruded || kind == SectionKind::Elliptic)
        return {ToolKind::NonRevolved};
    if (segments.size() != 4)
        return {ToolKind::Custom};

    const ProfileSegment& tip = segments[0];
    const ProfileSegment& bottom = segments[1];
    const ProfileSegment& side = segments[2];
    const ProfileSegment& top = segments[3];
    const bool isCylinder = !IsArc(side) && !IsArc(top) && IsZero(bottom.x - side.x) && IsZero(side.y - top.y);
    if (!isCylinder || !SamePoint(EndPoint(tip), glm::vec2(0.0f)))
        return {ToolKind::Custom};

    // Points (0, 0), (5, 0), (5, 20), (0, 20) give 5 and 20.
    if (!IsArc(bottom) && IsZero(bottom.y) && IsZero(top.x))
        return {ToolKind::Flat, bottom.x, top.y};
    // The arc must be centred on x = 0, as high up as its end is far out.
    if (IsArc(bottom) && SamePoint(ArcCentre(bottom), {0.0f, bottom.x}) && top.x == 0.0f)
        return {ToolKind::Ball, bottom.cy, top.y};
    return {ToolKind::Custom};
}

} // namespace Ostrel
