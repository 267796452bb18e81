/*
 * Derives outlines from an indexed mesh in three ways. The silhouette projects the vertices to
 * axial and radial coordinates, welds them on a grid, drops triangles that cover next to nothing,
 * and has OutlineHalfEdges trace the rest before a union merges the loops. The planar face is
 * traced likewise from the triangles that lie wholly in one plane, but without welding. The
 * section cuts the mesh in space and then flattens the cut. Both traced outlines renumber their
 * triangles first, because the half-edges need three different corners in each.
 */
#include "Ostrel/geometry/MeshOutline.h"

#include "Ostrel/geometry/CellMap.h"
#include "Ostrel/geometry/OutlineHalfEdges.h"
#include "Quarrix/Source/math/PlaneSection.h"
#include "Quarrix/Source/math/PolygonClipping.h"

#include <algorithm>
#include <cmath>

namespace Ostrel
{

namespace
{

/// Projected points this close are welded, and triangles thinner than this are left out.
constexpr float kSilhouetteTolerance = 0.02f;
constexpr float kMinSilhouetteDoubleArea = 0.0001f;
constexpr int kSilhouettePrecision = 2;

/// The section plane misses the axis by this much, so that vertices exactly in the x-z plane do not break the cut.
constexpr double kSectionOffset = 1e-6;
constexpr float kSectionTolerance = 0.001f;

constexpr uint32_t kNoPoint = UINT32_MAX;

struct WeldedPoints
{
    Qrx::Polygon2D points;
    std::vector<uint32_t> ids; ///< for each input point; kNoPoint when it is not finite
};

bool IsFinite(const glm::vec2& point)
{
    return std::isfinite(point.x) && std::isfinite(point.y);
}

/// The id of the cell at `scaled`, or of a neighbour whose side it is on; else a new one.
uint32_t FindOrOccupyCell(CellMap& cells, const glm::dvec2& scaled)
{
    constexpr double kSideMargin = 0.33;
    constexpr glm::ivec2 kProbes[] = {{0, 0}, {-1, 0}, {0, -1}, {1, 0}, {0, 1}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};

    const auto key = [](const glm::ivec2& cell) { return static_cast<uint64_t>(cell.x) << 32 | uint32_t(cell.y); };
    // The caller's coordinates start at 1, so truncation rounds down and a probe of -1 cannot go
    // below cell 0, which keeps both halves of the key non-negative.
    const glm::ivec2 cell(scaled);
    const glm::dvec2 fraction = scaled - glm::dvec2(cell);
    // For each axis this is 1 in the upper third of the cell, -1 in the lower third and 0 between.
    // With cell 3 occupied and cell 4 free, a point at 4.2 has side -1 and joins cell 3, while one
    // at 4.5 opens cell 4.
    const glm::ivec2 side = glm::ivec2(glm::greaterThan(fraction, glm::dvec2(1.0 - kSideMargin))) -
                            glm::ivec2(glm::lessThan(fraction, glm::dvec2(kSideMargin)));
    for (const glm::ivec2& probe : kProbes)
    {
        // Passes the cell itself and those neighbours that lie towards the point's side; a
        // diagonal one needs both axes to agree.
        if (glm::abs(probe) * side != probe)
            continue;
        if (const auto found = cells.find(key(cell + probe)); found != cells.end())
            return found->second;
    }
    // The count before the insertion becomes the id, so ids run 0, 1, 2 without gaps and can index
    // the list of welded points.
    return cells.try_emplace(key(cell), static_cast<uint32_t>(cells.size())).first->second;
}

WeldedPoints WeldPoints2D(std::span<const glm::vec2> points, float tolerance)
{
    constexpr double kMaxCells = 65534.0;

    Qrx::AABB box;
    for (const glm::vec2& point : points)
    {
        if (IsFinite(point))
            box.Extend(glm::vec3(point, 0.0f));
    }
    // The tolerance as a lower limit keeps the division below from meeting zero when all points
    // coincide.
    const double extent = std::max({box.Size().x, box.Size().y, tolerance});
    // Cells are half the tolerance wide until the extent would need more than kMaxCells of them.
    // With a tolerance of 0.02 the scale is 100 up to an extent of about 655; at 1310.68 it falls
    // to 50, and points weld over twice the distance.
    const double scale = std::min(2.0 / tolerance, kMaxCells / extent);

    WeldedPoints welded;
    welded.ids.assign(points.size(), kNoPoint);
    CellMap cells;
    for (size_t i = 0; i < points.size(); ++i)
    {
        if (!IsFinite(points[i]))
            continue;
        welded.ids[i] = FindOrOccupyCell(cells, (glm::dvec2(points[i]) - glm::dvec2(box.min)) * scale + 1.0);
        welded.points.resize(cells.size());
        // A later point that joins a cell replaces the stored position, so the last one in input
        // order stands for the group.
        welded.points[welded.ids[i]] = points[i];
    }
    return welded;
}

/// The mesh's triangles over new vertex ids, without those that have lost or doubled a corner.
std::vector<glm::uvec3> RenumberTriangles(const IndexedMesh& mesh, std::span<const uint32_t> ids)
{
    std::vector<glm::uvec3> triangles;
    for (size_t first = 0; first + 3 <= mesh.indices.size(); first += 3)
    {
        const glm::uvec3 t(ids[mesh.indices[first]], ids[mesh.indices[first + 1]], ids[mesh.indices[first + 2]]);
        if (!glm::any(glm::equal(t, glm::uvec3(kNoPoint))) && t[0] != t[1] && t[1] != t[2] && t[2] != t[0])
            triangles.push_back(t);
    }
    return triangles;
}

/// The indices of the projected triangles that cover anything, all turned counter-clockwise.
std::vector<uint32_t> CoveringTriangles(const IndexedMesh& mesh, const WeldedPoints& welded)
{
    std::vector<uint32_t> indices;
    for (glm::uvec3 t : RenumberTriangles(mesh, welded.ids))
    {
        const glm::vec2 a = welded.points[t[0]], b = welded.points[t[1]], c = welded.points[t[2]];
        const float doubleArea = Qrx::Cross2D(b - a, c - a);
        const float longest = std::max({glm::distance(a, b), glm::distance(b, c), glm::distance(c, a)});
        // Twice the area over the longest side is the triangle's height. Corners (0,0), (10,0) and
        // (5,0.01) give 0.1 / 10 = 0.01, which is below 0.02, so that triangle goes. The area test
        // comes first and also keeps a longest side of zero out of the division.
        if (std::abs(doubleArea) <= kMinSilhouetteDoubleArea || std::abs(doubleArea) / longest < kSilhouetteTolerance)
            continue;

        // Near and far sides of a solid project with opposite turns. Left so, two triangles over
        // the same three points would pair up as twins and erase each other from the outline.
        if (doubleArea < 0.0f)
            std::swap(t[1], t[2]);
        indices.insert(indices.end(), {t[0], t[1], t[2]});
    }
    return indices;
}

} // namespace

Qrx::PolygonSet ComputeSilhouetteOutline(const IndexedMesh& mesh, const glm::mat4& frame)
{
    Qrx::Polygon2D projected;
    projected.reserve(mesh.positions.size());
    for (const glm::vec3& position : mesh.positions)
    {
        const glm::vec4 inFrame = frame * glm::vec4(position, 1.0f);
        // The radius loses its sign and angle: (3, 4, 10) in the frame becomes (10, 5).
        projected.emplace_back(inFrame.z, glm::length(glm::vec2(inFrame)));
    }
    const WeldedPoints welded = WeldPoints2D(projected, kSilhouetteTolerance);

    // Holes are turned counter-clockwise like the rest, so the union fills them.
    Qrx::Clipping::PathsD paths;
    for (Qrx::Polygon2D& loop : OutlineHalfEdges::FindLoops(CoveringTriangles(mesh, welded), welded.points))
    {
        const Qrx::Clipping::PathD path = Qrx::Clipping::ToPath(Qrx::MakeCounterClockwise(std::move(loop)));
        paths.push_back(Qrx::Clipping::TrimCollinear(path, kSilhouettePrecision));
    }
    return Qrx::Clipping::ToPolygons(Qrx::Clipping::Union(paths, kSilhouettePrecision));
}

Qrx::PolygonSet ComputeSectionOutline(const IndexedMesh& mesh, const glm::mat4& frame)
{
    Qrx::SectionMesh inFrame;
    for (const glm::vec3& position : mesh.positions)
        inFrame.positions.emplace_back(frame * glm::vec4(position, 1.0f));
    for (size_t first = 0; first + 3 <= mesh.indices.size(); first += 3)
        inFrame.triangles.emplace_back(mesh.indices[first], mesh.indices[first + 1], mesh.indices[first + 2]);

    const Qrx::SectionPlane plane{.origin = {0.0, kSectionOffset, 0.0}, .normal = {0.0, 1.0, 0.0}};
    Qrx::PolygonSet outline;
    for (const Qrx::SectionPolyline& polyline : Qrx::ComputePlaneSection(inFrame, plane))
    {
        Qrx::Polygon2D points;
        for (const glm::dvec3& point : polyline.points)
            points.emplace_back(point.z, point.x);
        outline.push_back(Qrx::RemoveDuplicatePoints(points, kSectionTolerance));
    }
    return outline;
}

Qrx::Polygon2D GetPlanarFaceOutline(const IndexedMesh& mesh, bool useZ, float level)
{
    const int axis = useZ ? 2 : 0;
    if (level == kHighestLevel)
        level = BoundsOf(mesh.positions).max[axis];

    Qrx::Polygon2D points;
    std::vector<uint32_t> ids(mesh.positions.size(), kNoPoint);
    for (size_t i = 0; i < ids.size(); ++i)
    {
        const glm::vec3& p = mesh.positions[i];
        // The tolerance grows with the coordinates but not below that of 1: about 1.2e-5 at level
        // 100, and 1.2e-7 at level 0.
        if (std::abs(p[axis] - level) <= std::max({std::abs(level), std::abs(p[axis]), 1.0f}) * FLT_EPSILON)
        {
            ids[i] = static_cast<uint32_t>(points.size());
            // The axes follow in cyclic order, x-y for z and y-z for x, so a face that looks along
            // the positive axis stays counter-clockwise.
            points.emplace_back(p[(axis + 1) % 3], p[(axis + 2) % 3]);
        }
    }

    std::vector<uint32_t> face;
    for (const glm::uvec3& t : RenumberTriangles(mesh, ids))
        face.insert(face.end(), {t[0], t[1], t[2]});

    // Triangles count as neighbours here only if they share position indices, so the mesh must
    // come welded. A hole or a second face adds a loop and makes the result empty.
    Qrx::PolygonSet loops = OutlineHalfEdges::FindLoops(face, std::move(points));
    return loops.size() == 1 ? std::move(loops.front()) : Qrx::Polygon2D{};
}

} // namespace Ostrel
