/*
 * Spins a profile about its axis to make a triangle solid. Each segment gives a band of quads, one
 * for each step of the lathe, and an arc gives a row of narrow bands. The lathe turns profile
 * points and normals into space, and the same spokes serve both, so they stay in step.
 */
#include "Ostrel/tools/mesh/SectionSolid.h"
#include "Ostrel/tools/profile/ProfileMath.h"
#include "Quarrix/Source/math/ArcTessellation.h"

#include <numbers>

namespace Ostrel
{
namespace
{

// Six degrees.
constexpr float kFineArcStep = std::numbers::pi_v<float> / 30.0f;

/// An arc whose ends differ this much in radius is drawn as a line.
constexpr float kRadiusMismatch = 0.0001f;

/// A point lies on a slanted axis when it is this close, relative to its distance along it: rounding does no better.
constexpr float kOnAxisFraction = 1e-6f;

struct ProfileVertex
{
    glm::vec2 point;
    glm::vec2 normal;
};

void AppendRevolvedBand(Solid& solid, const Lathe& lathe, const ProfileVertex& from, const ProfileVertex& to)
{
    // A segment without length has no valid normal, so it must end here before its corners are
    // used.
    if (from.point == to.point)
        return;

    const auto corner = [&](const ProfileVertex& vertex, int step) {
        return SolidVertex{lathe.Point(vertex.point, step), lathe.Direction(vertex.normal, step)};
    };
    for (int step = 0; step < lathe.StepCount(); ++step)
    {
        const SolidVertex from0 = corner(from, step);
        const SolidVertex from1 = corner(from, step + 1);
        const SolidVertex to0 = corner(to, step);
        const SolidVertex to1 = corner(to, step + 1);
        // On the axis the corners of all steps fall together. A band that ends there keeps one
        // triangle of each quad, as at the tip of a cone.
        if (to0.position != to1.position)
            solid.insert(solid.end(), {to0, from0, to1});
        if (from0.position != from1.position)
            solid.insert(solid.end(), {from0, from1, to1});
    }
}

void AppendRevolvedArc(Solid& solid, const Lathe& lathe, const ProfileArc& arc)
{
    // Bands that meet on the arc share the normal at their common point, which makes the shading
    // smooth.
    const auto onArc = [&](glm::vec2 point) { return ProfileVertex{point, -LeftOf(arc.TangentAt(point))}; };
    glm::vec2 previous = arc.start;
    for (const glm::vec2 point : Qrx::TessellateArc2D(arc.start, arc.end, arc.centre, kFineArcStep))
    {
        AppendRevolvedBand(solid, lathe, onArc(previous), onArc(point));
        previous = point;
    }
}

} // namespace

Lathe::Lathe(const ToolSection& section, int stepCount, float inset)
    : m_origin(section.revolveOrigin), m_axis(section.revolveAxis),
      m_lateralOffset(static_cast<float>(section.lateralOffset)), m_inset(inset)
{
    for (int step = 0; step < stepCount; ++step)
    {
        const double angle = 2.0 * std::numbers::pi * step / stepCount;
        // Spokes are perpendicular to the axis. For the axis (0,1) the first is (1,0,0), and a
        // quarter turn further it is (0,1,0).
        m_spokes.emplace_back(m_axis.y * std::cos(angle), std::sin(angle), -m_axis.x * std::cos(angle));
    }
}

glm::vec3 Lathe::Point(glm::vec2 point, int step) const
{
    const float along = glm::dot(point - m_origin, m_axis);
    const float beside = Cross2D(point - m_origin, m_axis);
    const float radius = std::abs(beside) - m_inset;
    // This also catches an inset larger than the radius, which would otherwise carry the point
    // across the axis. At 100 along the axis, a radius up to 0.0001 counts as zero.
    const bool onAxis = radius <= kOnAxisFraction * std::abs(along);
    const glm::vec3 origin(m_origin.x, m_lateralOffset, m_origin.y);
    // The sign keeps the point on its side: 5 on the negative side with an inset of 1 becomes -4.
    return origin + At(along, onAxis ? 0.0f : std::copysign(radius, beside), step);
}

// A direction has no place, so origin, lateral offset and inset play no part.
glm::vec3 Lathe::Direction(glm::vec2 direction, int step) const
{
    return At(glm::dot(direction, m_axis), Cross2D(direction, m_axis), step);
}

glm::vec3 Lathe::At(float along, float beside, int step) const
{
    // The step after the last one wraps to the first spoke, so the seam closes on identical
    // points.
    return along * glm::vec3(m_axis.x, 0.0f, m_axis.y) + beside * m_spokes[step % StepCount()];
}

Solid BuildRevolvedSolid(const Profile& profile, const Lathe& lathe)
{
    Solid solid;
    for (size_t i = 1; i < profile.size(); ++i)
    {
        const ProfileArc arc = ArcAt(profile, i);
        if (IsArc(profile[i]) && std::abs(arc.Radius() - glm::distance(arc.end, arc.centre)) < kRadiusMismatch)
        {
            AppendRevolvedArc(solid, lathe, arc);
            continue;
        }
        // Both ends share the segment's normal, so straight segments keep a crease where they
        // meet.
        const glm::vec2 normal = -LeftOf(glm::normalize(arc.end - arc.start));
        AppendRevolvedBand(solid, lathe, {arc.start, normal}, {arc.end, normal});
    }
    return solid;
}

} // namespace Ostrel
