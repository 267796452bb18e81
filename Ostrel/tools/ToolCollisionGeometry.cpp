/*
 * Builds coarse solids of a tool from its sections, together with the points of their convex
 * hulls. Each section is reduced to lines, shrunk if it cuts, and then revolved or extruded into a
 * mesh. A given holder mesh replaces the holder's sections and suppresses the point lists. The
 * joined profiles also yield one hull for the whole tool, provided that no section rules out
 * revolving it.
 */
#include "Ostrel/tools/ToolCollisionGeometry.h"

#include "Ostrel/tools/ToolRecord.h"
#include "Ostrel/tools/mesh/SectionSolid.h"

#include <algorithm>
#include <cmath>

namespace Ostrel
{
namespace
{

// Steps of 20 degrees.
constexpr int kStepsPerTurn = 18;
constexpr double kOffsetSimplification = 0.01;

Lathe MakeLathe(const ToolSection& section)
{
    return Lathe(section, kStepsPerTurn, section.radialInset);
}

/// The section with lines only. A cutter is shrunk and, unless it is revolved, reduced to its rake face.
ToolSection Coarsen(ToolSection section, double precision)
{
    section.TessellateArcs();
    if (section.part != ToolPart::Cutter)
        return section;

    // A positive distance shrinks the section. The arcs are already lines at this point.
    section.Offset(precision, kOffsetSimplification);
    if (section.kind == SectionKind::Extruded || section.kind == SectionKind::Elliptic)
    {
        section.kind = SectionKind::Extruded;
        section.extrusionBounds = {};
    }
    return section;
}

IndexedMesh BuildPartMesh(const ToolSection& section)
{
    // The elliptic solid is the fallback for whatever is neither revolved nor extruded, so the
    // caller has to filter out later kinds.
    const Solid solid = section.IsRevolved() ? BuildRevolvedSolid(section.segments, MakeLathe(section))
                        : section.kind == SectionKind::Extruded ? BuildExtrudedSolid(section)
                                                                : BuildEllipticSolid(section);
    // Only positions are kept; checks need no normals.
    TriangleSoup soup(solid.size());
    std::ranges::transform(solid, soup.begin(), &SolidVertex::position);
    return IndexedMesh(soup);
}

/// A ring for each point of the profile, or the point itself when it is on the tool axis.
std::vector<glm::vec3> RevolveProfilePoints(const Profile& profile, const Lathe& lathe)
{
    std::vector<glm::vec3> points;
    for (const ProfileSegment& segment : profile)
    {
        // On the axis every step would give the same point, so one is enough.
        if (std::abs(segment.x) < kProfileEpsilon)
        {
            points.emplace_back(0.0f, 0.0f, segment.y);
            continue;
        }
        for (int step = 1; step <= lathe.StepCount(); ++step)
            points.push_back(lathe.Point(EndPoint(segment), step));
    }
    return points;
}

std::vector<glm::vec3> BuildHullPoints(ToolSection section)
{
    // Taking the hull of the profile first drops the points inside it before they are multiplied
    // by the steps of the lathe.
    section.segments = section.GetConvexHull();
    return section.IsRevolved() ? RevolveProfilePoints(section.segments, MakeLathe(section))
                                : BuildPartMesh(section).positions;
}

} // namespace

ToolCollisionGeometry BuildCollisionGeometry(const ToolRecord& record, double precision, const IndexedMesh* holderMesh)
{
    ToolCollisionGeometry geometry;
    ToolSection allProfiles;
    // The hull ring uses the lathe of the last revolved section; this default serves when there is
    // none.
    Lathe lastLathe = MakeLathe({});
    bool allRevolved = true;

    for (const ToolSection& original : record.sections)
    {
        if (original.part == ToolPart::Holder && holderMesh)
        {
            // The mesh is already a solid of unknown shape, so the tool can no longer be described
            // by one revolved profile.
            geometry.partMeshes.push_back(*holderMesh);
            allRevolved = false;
            continue;
        }

        const ToolSection section = Coarsen(original, precision);
        // The profile is added before the kind is checked, so a section of a kind after `Elliptic`
        // gets no solid but still widens the hull.
        allProfiles.segments.insert(allProfiles.segments.end(), section.segments.begin(), section.segments.end());
        if (section.kind > SectionKind::Elliptic)
            continue;

        geometry.partMeshes.push_back(BuildPartMesh(section));
        if (!holderMesh)
            geometry.partPoints.push_back(BuildHullPoints(section));
        if (section.IsRevolved())
            lastLathe = MakeLathe(section);
        else
            allRevolved = false;
    }

    if (allRevolved)
        geometry.hullRing = RevolveProfilePoints(allProfiles.GetConvexHull(), lastLathe);
    return geometry;
}

} // namespace Ostrel
