#include "Ostrel/tools/profile/ProfileMath.h"

#include <algorithm>
#include <optional>

namespace Ostrel
{
namespace
{

/// A closing edge may miss the axis by this fraction of the profile's length.
constexpr float kAxisEdgeTolerance = 0.01f;

/// The largest small fillet, as a fraction of the tool's size: from the first for a disc to the second for a rod.
constexpr float kDiscFilletFraction = 0.015f;
constexpr float kRodFilletFraction = 0.08f;

/// Lines closer to parallel than this cosine meet too far away to make a corner.
constexpr float kMaxCornerCosine = 0.9f;

/// Where the lines before and after the fillet at `index` meet, if it lies between two lines.
std::optional<glm::vec2> FindCorner(const Profile& profile, size_t index, glm::vec2 axis)
{
    const bool isFirst = index == 1;
    const bool isLast = index + 1 == profile.size();
    if ((!isFirst && IsArc(profile[index - 1])) || (!isLast && IsArc(profile[index + 1])))
        return std::nullopt;

    const ProfileArc fillet = ArcAt(profile, index);
    const glm::vec2 in = isFirst ? -LeftOf(axis) : glm::normalize(fillet.start - EndPoint(profile[index - 2]));
    const glm::vec2 out =
        glm::normalize(isLast ? LeftOf(fillet.end - fillet.centre) : EndPoint(profile[index + 1]) - fillet.end);
    if (!(std::abs(glm::dot(in, out)) <= kMaxCornerCosine))
        return std::nullopt;
    return fillet.start + in * (Cross2D(fillet.end - fillet.start, out) / Cross2D(in, out));
}

} // namespace

void ToolSection::RemoveClosingAxisEdge()
{
    if (!IsRevolved() || !IsClosed())
        return;

    const auto height = [&](const ProfileSegment& s) { return glm::dot(EndPoint(s) - revolveOrigin, revolveAxis); };
    const auto [lowest, highest] = std::ranges::minmax(segments, {}, height);
    const glm::vec2 nearEnd = revolveOrigin + height(lowest) * revolveAxis;
    const glm::vec2 farEnd = revolveOrigin + height(highest) * revolveAxis;
    const float tolerance = std::max((height(highest) - height(lowest)) * kAxisEdgeTolerance, kProfileEpsilon);

    const auto isAxisEdge = [&](const ProfileSegment& from, const ProfileSegment& to) {
        return !IsArc(to) && SamePoint(EndPoint(from), farEnd, tolerance) &&
               SamePoint(EndPoint(to), nearEnd, tolerance);
    };
    const auto edge = std::ranges::adjacent_find(segments, isAxisEdge);
    if (edge == segments.end())
        return;

    // Of the two copies of the closing point the last one stays: it knows how the profile arrives there.
    std::rotate(segments.begin() + 1, edge + 1, segments.end());
    segments.erase(segments.begin());
}

void ToolSection::SharpenSmallFillets()
{
    if (segments.size() < 3 || IsClosed())
        return;

    const glm::vec2 first = EndPoint(segments.front());
    const glm::vec2 axis = glm::normalize(EndPoint(segments.back()) - first);
    float length = 0.0f;
    float radius = 0.0f;
    for (size_t i = 1; i + 1 < segments.size(); ++i)
    {
        length = std::max(length, std::abs(glm::dot(axis, EndPoint(segments[i]) - first)));
        radius = std::max(radius, std::abs(Cross2D(axis, EndPoint(segments[i]) - first)));
    }
    const float size = std::min(length, radius);
    const float slenderness = length < radius ? length / radius : 1.0f;
    const float largestFillet = size * std::lerp(kDiscFilletFraction, kRodFilletFraction, slenderness);

    for (size_t i = 1; i < segments.size(); ++i)
    {
        if (!IsArc(segments[i]))
            continue;

        // A fillet at the tip shapes the floor of the cut, so there only a tiny one may go.
        const ProfileArc fillet = ArcAt(segments, i);
        const float clearance = glm::dot(axis, fillet.start - first) + size * kDiscFilletFraction;
        if (glm::distance(fillet.end, fillet.centre) <= std::min(largestFillet, clearance))
            segments[i] = LineTo(FindCorner(segments, i, axis).value_or(fillet.end));
    }
}

void ToolSection::RemoveCollinearPoints()
{
    const auto isRepeat = [](const ProfileSegment& kept, const ProfileSegment& next)
    { return !IsArc(next) && SamePoint(EndPoint(kept), EndPoint(next)); };
    segments.erase(std::unique(segments.begin(), segments.end(), isRepeat), segments.end());

    const auto direction = [&](size_t i) { return glm::normalize(EndPoint(segments[i]) - EndPoint(segments[i - 1])); };
    Profile corners;
    for (size_t i = 0; i < segments.size(); ++i)
    {
        const bool betweenLines = i > 0 && i + 1 < segments.size() && !IsArc(segments[i]) && !IsArc(segments[i + 1]);
        if (!betweenLines || !SamePoint(direction(i), direction(i + 1)))
            corners.push_back(segments[i]);
    }
    segments = std::move(corners);
}

} // namespace Ostrel
