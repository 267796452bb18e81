#include "Ostrel/tools/profile/HostProfile.h"

#include "Ostrel/tools/profile/ProfileMath.h"
#include "Quarrix/Source/math/Angles.h"

#include <algorithm>
#include <numbers>

namespace Ostrel
{
namespace
{

/// Points, and axis directions, this close to the tool axis are meant to lie on it.
constexpr double kAxisSnap = 0.0001;

/// The ends of an arc closer than this angle say nothing about the way round; radians.
constexpr float kTinyAngle = 0.001f;

/// A longer arc is split, so that its ends and centre fix its direction.
constexpr float kLongestSweep = std::numbers::pi_v<float> - kTinyAngle;

/// A host's arc, which may take the long way round.
struct HostArc
{
    float sweep;
    glm::vec2 midpoint;
};

/// None for a line and for a tiny arc.
std::optional<HostArc> MeasureHostArc(glm::vec2 start, const ProfileSegment& segment)
{
    if (segment.kind == SegmentKind::Line)
        return std::nullopt;

    const glm::vec2 centre = ArcCentre(segment);
    const glm::vec2 from = glm::normalize(start - centre);
    const float angle = Qrx::SignedAngle2D(from, glm::normalize(EndPoint(segment) - centre));
    if (!(std::abs(angle) > kTinyAngle))
        return std::nullopt;

    const bool clockwise = segment.kind == SegmentKind::ClockwiseArc;
    const bool longWay = clockwise != (angle < 0.0f);
    const float sweep = longWay ? 2.0f * std::numbers::pi_v<float> - std::abs(angle) : std::abs(angle);
    const float half = (clockwise ? -sweep : sweep) / 2.0f;
    const glm::vec2 towardsMidpoint = from * std::cos(half) + LeftOf(from) * std::sin(half);
    return HostArc{sweep, centre + glm::distance(EndPoint(segment), centre) * towardsMidpoint};
}

Profile CopySnappedToAxis(const HostToolSection& host)
{
    const auto segments = HostSpan(host.segments, host.segmentCount);
    Profile snapped(segments.begin(), segments.end());
    for (ProfileSegment& segment : snapped)
    {
        if (segment.x > 0.0f && segment.x < kAxisSnap)
            segment.x = 0.0f;
    }
    return snapped;
}

/// Twice the area that the profile sweeps as seen from the origin, with two chords for each arc.
float SweptDoubleArea(const Profile& host)
{
    float area = 0.0f;
    for (size_t i = 1; i < host.size(); ++i)
    {
        const glm::vec2 start = EndPoint(host[i - 1]);
        const glm::vec2 end = EndPoint(host[i]);
        const std::optional<HostArc> arc = MeasureHostArc(start, host[i]);
        area += arc ? Cross2D(start, arc->midpoint) + Cross2D(arc->midpoint, end) : Cross2D(start, end);
    }
    return area;
}

/// An open revolved profile turns about its chord.
void SetRevolveAxis(ToolSection& section, glm::vec2 first, glm::vec2 last)
{
    if (glm::distance(first, last) <= kProfileEpsilon)
        return;

    const glm::vec2 axis = glm::normalize(last - first);
    const glm::vec2 toolAxis(0.0f, 1.0f);
    section.revolveAxis = SamePoint(axis, toolAxis, kAxisSnap) ? toolAxis : axis;
    section.revolveOrigin = first;
}

/// Whether a point between two lines adds nothing to the solid.
bool IsRedundant(const ToolSection& section, glm::vec2 before, glm::vec2 point, glm::vec2 after)
{
    const auto isLevelWith = [&](glm::vec2 other)
    { return std::abs(glm::dot(section.revolveAxis, point - other)) <= kProfileEpsilon; };
    const bool foldsAcrossAxis = section.IsRevolved() && isLevelWith(before) && isLevelWith(after);
    return foldsAcrossAxis || Qrx::PointSegmentDistance2D(point, before, after) < kProfileEpsilon;
}

void TakeSegments(ToolSection& section, const Profile& host)
{
    section.segments = {host.front()};
    section.segments.front().kind = SegmentKind::Line;

    for (size_t i = 1; i < host.size(); ++i)
    {
        const glm::vec2 previous = EndPoint(section.segments.back());
        const glm::vec2 point = EndPoint(host[i]);
        if (SamePoint(point, previous))
            continue;

        if (host[i].kind == SegmentKind::Line)
        {
            const bool lineFollows = i + 1 < host.size() && host[i + 1].kind == SegmentKind::Line;
            if (!lineFollows || !IsRedundant(section, previous, point, EndPoint(host[i + 1])))
                section.segments.push_back(host[i]);
            continue;
        }

        const std::optional<HostArc> arc = MeasureHostArc(previous, host[i]);
        if (arc && arc->sweep > kLongestSweep)
            section.segments.push_back(ArcTo(arc->midpoint, ArcCentre(host[i])));
        section.segments.push_back(ArcTo(point, ArcCentre(host[i])));
    }
}

/// The same curve, walked the other way: each point takes over the kind and centre of the segment that left it.
Profile Reversed(const Profile& profile)
{
    Profile reversed = {LineTo(EndPoint(profile.back()))};
    for (size_t i = profile.size() - 1; i > 0; --i)
        reversed.push_back({profile[i].kind, profile[i - 1].x, profile[i - 1].y, profile[i].cx, profile[i].cy});
    return reversed;
}

} // namespace

std::optional<ToolSection> ReadHostSection(const HostToolSection& host)
{
    const Profile profile = CopySnappedToAxis(host);
    const float swept = SweptDoubleArea(profile);
    // The edge that closes an open profile adds to the area unless it points at the origin.
    const float closed = swept + Cross2D(EndPoint(profile.back()), EndPoint(profile.front()));
    // A revolved profile closes along its axis, which the area seen from the origin takes in; an extruded outline
    // closes from its last point to its first, and a line there and back again encloses nothing to cut with.
    const float area = host.kind == SectionKind::Revolved ? swept : closed;
    if (!std::isfinite(area) || std::abs(area) <= kProfileEpsilon)
        return std::nullopt;

    const bool clockwise = closed < 0.0f;

    ToolSection section;
    section.part = host.part;
    section.kind = host.kind;
    section.extrusionBounds = {host.extrusionBounds[0], host.extrusionBounds[1]};
    section.lateralOffset = host.lateralOffset;
    section.ellipticFace = host.ellipticFace;
    section.radialInset = host.radialInset;

    // The axis points the way the stored profile runs, so the material is always on its right.
    if (section.IsRevolved())
        SetRevolveAxis(section, EndPoint(clockwise ? profile.back() : profile.front()),
                       EndPoint(clockwise ? profile.front() : profile.back()));

    TakeSegments(section, profile);
    if (section.segments.size() < 2)
        return std::nullopt;
    if (clockwise)
        section.segments = Reversed(section.segments);
    return section;
}

} // namespace Ostrel
