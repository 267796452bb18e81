/*
 * Turns arcs of a tool section into chords, either all of them or those that interact with the
 * rest of the outline. An arc interacts when it turns against the outline's own direction, or when
 * its full circle crosses another segment or holds the end of one. The search yields segment
 * indices, and one shared routine rebuilds the profile from them, copying everything unmarked.
 */
#include "Ostrel/tools/profile/ProfileMath.h"
#include "Quarrix/Source/math/ArcTessellation.h"

#include <algorithm>

namespace Ostrel
{
namespace
{

/// Contact within this fraction of the sizes involved is touching, not crossing.
constexpr float kTouchFraction = 0.001f;

// `isMarked` receives indices of the original profile, not of the growing result, and is asked
// about arcs alone.
template <typename Predicate>
Profile TessellateMarkedArcs(const Profile& profile, Predicate isMarked)
{
    if (profile.empty())
        return {};

    Profile result = {LineTo(EndPoint(profile.front()))};
    for (uint32_t i = 1; i < profile.size(); ++i)
    {
        if (!IsArc(profile[i]) || !isMarked(i))
        {
            result.push_back(profile[i]);
            continue;
        }
        const ProfileArc arc = ArcAt(profile, i);
        for (const glm::vec2 point : Qrx::TessellateArc2D(arc.start, arc.end, arc.centre, kCoarseArcStep))
            result.push_back(LineTo(point));
    }
    return result;
}

/// Whether the circle crosses the line between its ends.
bool CircleCrossesLine(glm::dvec2 centre, double radius, glm::dvec2 start, glm::dvec2 end)
{
    const double length = glm::distance(start, end);
    if (length < kProfileEpsilon || radius < kProfileEpsilon)
        return false;

    const double tolerance = std::max(length, radius) * kTouchFraction;
    const glm::dvec2 direction = (end - start) / length;
    const double along = glm::dot(centre - start, direction);
    // With radius 5, centre (5, 3) and a line from (0, 0) to (10, 0), `along` is 5 and `across` is
    // 3 in size. The half chord is 4, so the crossings lie at 1 and 9, both inside.
    const double across = Cross2D(centre - start, direction);
    const double halfChordSquared = radius * radius - across * across;
    if (halfChordSquared < tolerance)
        return false;

    // Crossings at the line's ends do not count, since a neighbour of the arc shares an end point
    // with it and would otherwise be reported.
    const auto isInside = [&](double position) { return position > tolerance && position < length - tolerance; };
    const double halfChord = std::sqrt(halfChordSquared);
    return isInside(along - halfChord) || isInside(along + halfChord);
}

/// Whether the circle crosses the arc between its ends.
bool CircleCrossesArc(glm::vec2 centre, float radius, const ProfileArc& arc)
{
    const float arcRadius = glm::distance(arc.end, arc.centre);
    const float gap = glm::distance(centre, arc.centre);
    // Rules out circles with a common centre, circles too far apart and one circle within the
    // other. Those that remain cut each other at two points.
    if (gap <= kProfileEpsilon || gap + kProfileEpsilon > radius + arcRadius ||
        std::abs(radius - arcRadius) + kProfileEpsilon > gap)
        return false;

    const glm::vec2 direction = (arc.centre - centre) / gap;
    // Distance from `centre` to the line through both crossings. Two radii of 5 and a gap of 6
    // give 36 / 12 = 3, and a half chord of 4.
    const float along = (radius * radius - arcRadius * arcRadius + gap * gap) / (2.0f * gap);
    const glm::vec2 middle = centre + along * direction;
    const glm::vec2 halfChord = std::sqrt(radius * radius - along * along) * LeftOf(direction);

    const auto isInside = [&](glm::vec2 point)
    {
        return glm::distance(point, arc.start) > kProfileEpsilon && glm::distance(point, arc.end) > kProfileEpsilon &&
               arc.Covers(point);
    };
    return isInside(middle - halfChord) || isInside(middle + halfChord);
}

/// Whether the full circle of the arc at `index` meets another segment.
bool CircleMeetsProfile(const Profile& profile, size_t index)
{
    const ProfileArc arc = ArcAt(profile, index);
    const float radius = glm::distance(arc.end, arc.centre);
    const float tolerance =
        std::max(std::max(glm::distance(arc.start, arc.end), radius) * kTouchFraction, kProfileEpsilon);

    for (size_t i = 1; i < profile.size(); ++i)
    {
        if (i == index)
            continue;
        const ProfileArc other = ArcAt(profile, i);
        const bool crosses = IsArc(profile[i]) ? CircleCrossesArc(arc.centre, radius, other)
                                               : CircleCrossesLine(arc.centre, radius, other.start, other.end);
        // The second test finds segments that lie wholly within the circle and so never cross it.
        // The tolerance keeps the arc's own start, where the segment before it ends, from counting
        // as inside.
        if (crosses || glm::distance(other.end, arc.centre) < radius - tolerance)
            return true;
    }
    return false;
}

} // namespace

std::vector<uint32_t> ToolSection::FindInteractingArcs() const
{
    if (IsRevolved())
        return {};

    // Sum of cross products, whose sign gives the direction of the outline. A square of side 2 run
    // counter-clockwise from the origin gives 0 + 4 + 4 + 0 = 8, twice its area.
    float doubleArea = 0.0f;
    for (size_t i = 1; i < segments.size(); ++i)
        doubleArea += Cross2D(EndPoint(segments[i - 1]), EndPoint(segments[i]));
    const bool counterClockwise = doubleArea > 0.0f;

    // Filled in ascending order, which the binary search in `TessellateInteractingArcs` relies on.
    std::vector<uint32_t> arcs;
    for (uint32_t i = 1; i < segments.size(); ++i)
    {
        if (!IsArc(segments[i]))
            continue;
        if (ArcAt(segments, i).IsCounterClockwise() != counterClockwise || CircleMeetsProfile(segments, i))
            arcs.push_back(i);
    }
    return arcs;
}

// Applies to revolved sections too, for which `FindInteractingArcs` returns nothing.
void ToolSection::TessellateArcs()
{
    segments = TessellateMarkedArcs(segments, [](uint32_t) { return true; });
}

void ToolSection::TessellateInteractingArcs()
{
    const std::vector<uint32_t> arcs = FindInteractingArcs();
    if (!arcs.empty())
        segments = TessellateMarkedArcs(segments, [&](uint32_t i) { return std::ranges::binary_search(arcs, i); });
}

} // namespace Ostrel
