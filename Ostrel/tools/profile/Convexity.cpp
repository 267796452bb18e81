#include "Ostrel/tools/profile/ProfileMath.h"

#include <algorithm>
#include <ranges>

namespace Ostrel
{
namespace
{

/// How far a tangent that is meant to be continuous, or level, may turn the wrong way; radians.
constexpr float kTangentTolerance = 1e-4f;

/// The directions in which a segment starts and ends.
struct Heading
{
    glm::vec2 atStart;
    glm::vec2 atEnd;
    bool curved;
    bool bulgesInwards;
};

std::vector<Heading> GetHeadings(std::span<const ProfileSegment> profile)
{
    std::vector<Heading> headings;
    for (size_t i = 1; i < profile.size(); ++i)
    {
        const ProfileArc arc = ArcAt(profile, i);
        if (SamePoint(arc.start, arc.end))
            continue;

        const glm::vec2 chord = glm::normalize(arc.end - arc.start);
        if (IsArc(profile[i]))
            headings.push_back({arc.TangentAt(arc.start), arc.TangentAt(arc.end), true, !arc.IsCounterClockwise()});
        else
            headings.push_back({chord, chord, false, false});
    }
    return headings;
}

bool FailsToTurnLeft(const Heading& from, const Heading& to)
{
    const float least = from.curved || to.curved ? -kTangentTolerance : 0.0f;
    return !(Cross2D(from.atEnd, to.atStart) > least);
}

/// Appends one side of the hull of points that are sorted along it, without its last corner.
template <typename Range>
void AppendHullSide(Profile& hull, const Range& sorted)
{
    const size_t start = hull.size();
    for (const ProfileSegment& next : sorted)
    {
        while (hull.size() >= start + 2)
        {
            const glm::dvec2 before = EndPoint(hull[hull.size() - 2]);
            const glm::dvec2 corner = EndPoint(hull.back());
            if (Cross2D(corner - before, glm::dvec2(EndPoint(next)) - corner) >= kProfileEpsilon)
                break;
            hull.pop_back();
        }
        hull.push_back(next);
    }
    hull.pop_back();
}

} // namespace

bool ToolSection::IsConvex() const
{
    if (segments.empty())
        return false;

    const std::vector<Heading> headings = GetHeadings(segments);
    if (headings.empty())
        return true;
    if (std::ranges::any_of(headings, &Heading::bulgesInwards) ||
        std::ranges::adjacent_find(headings, FailsToTurnLeft) != headings.end())
        return false;
    if (!IsRevolved() || IsClosed())
        return true;

    // The profile also meets its mirror image, at both ends; a dimple there is a turn the wrong way.
    return glm::dot(headings.front().atStart, revolveAxis) > -kTangentTolerance &&
           glm::dot(headings.back().atEnd, revolveAxis) > -kTangentTolerance;
}

Profile ToolSection::GetConvexHull() const
{
    if (segments.size() < 3)
        return segments;

    Profile sorted = segments;
    std::ranges::stable_sort(sorted, {}, [](const ProfileSegment& s) { return std::pair(s.x, s.y); });

    Profile hull;
    AppendHullSide(hull, sorted);
    AppendHullSide(hull, sorted | std::views::reverse);
    return hull;
}

} // namespace Ostrel
