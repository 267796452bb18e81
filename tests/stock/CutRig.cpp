/*
 * Gives the stock tests their paths, their reference solids and a rig that cuts. The reference is
 * built from signed distances, negative inside: a box, the sweep of a tool along a path, and the
 * difference of two such solids. CutRig loads a job into the cut record, updates it until nothing
 * is left to do and extracts the triangles, which Surface then checks for volume, closed edges and
 * distance from the reference.
 */
#include "tests/stock/CutRig.h"

#include "Ostrel/stock/StockMeshBuilder.h"
#include "Ostrel/tools/ToolRecord.h"
#include "tests/support/ChordedProfile.h"
#include "tests/support/LeastAlongMove.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <unordered_set>

namespace Testing
{

using namespace Ostrel;

// The axis may have any length but zero, which can't be normalized.
Element MoveTo(glm::vec3 tip, Kind kind, glm::vec3 axis)
{
    return {tip, glm::vec4(glm::normalize(axis), 1.0f), static_cast<std::uint32_t>(kind)};
}

Element StartAt(glm::vec3 tip, glm::vec3 axis)
{
    return MoveTo(tip, Kind::NonCutting, axis);
}

SignedDistance BoxDistance(glm::dvec3 min, glm::dvec3 max)
{
    return [=](glm::dvec3 point)
    {
        // Per axis, how far the point lies outside, negative within. For a box from 0 to 10, (13,
        // 14, 5) gives (3, 4, -5) and a distance of 5; (5, 5, 9) gives (-5, -5, -1) and -1, the
        // nearest face.
        const glm::dvec3 beyond = glm::max(min - point, point - max);
        return glm::length(glm::max(beyond, 0.0)) + std::min(std::max({beyond.x, beyond.y, beyond.z}), 0.0);
    };
}

double PolygonDistance(const std::vector<glm::dvec2>& polygon, glm::dvec2 point)
{
    double nearest = 1e30;
    bool inside = false;
    // Starting from the last corner includes the closing edge. The polygon must not be empty.
    glm::dvec2 a = polygon.back();
    for (const glm::dvec2 b : polygon)
    {
        // The tiny term keeps an edge of zero length from dividing by zero; it then counts as its
        // first corner.
        const double along = std::clamp(glm::dot(point - a, b - a) / (glm::dot(b - a, b - a) + 1e-30), 0.0, 1.0);
        const glm::dvec2 away = point - glm::mix(a, b, along);
        if (a.x != 0.0 || b.x != 0.0) // An edge on the axis is no surface.
            nearest = std::min(nearest, glm::dot(away, away));
        // Counts crossings of a ray towards larger x; an odd number means inside. The first test
        // also rules out level edges, so the division is never by zero, and a shared corner isn't
        // counted twice.
        if ((a.y > point.y) != (b.y > point.y) && point.x < glm::mix(a.x, b.x, (point.y - a.y) / (b.y - a.y)))
            inside = !inside;
        a = b;
    }
    return inside ? -std::sqrt(nearest) : std::sqrt(nearest);
}

std::vector<glm::dvec2> OutlineOf(HostTool tool)
{
    return ChordedProfile(std::move(tool), 0.04);
}

SignedDistance SweepDistance(const HostTool& tool, const std::vector<Element>& path)
{
    return [outline = OutlineOf(tool), path](glm::dvec3 point)
    {
        constexpr double kToolReach = 22;
        constexpr int kSamples = 48;
        constexpr int kHalvings = 12;

        double least = 1e30;
        // Every element after the first counts as a sweep, whatever its kind. A path of one
        // element leaves 1e30, which removes nothing in Difference.
        for (size_t i = 1; i < path.size(); ++i)
        {
            const glm::dvec3 start = path[i - 1].position;
            const glm::dvec3 move = glm::dvec3(path[i].position) - start;
            // Keeps a move that only turns from dividing by zero; its window below then opens to
            // the whole move.
            const double travel = glm::length(move) + 1e-9;
            const double abreast = glm::dot(point - start, move) / (travel * travel);
            // Samples just the stretch within reach of the point. Abreast of the middle of a move
            // 60 long, that is 0.5 ± 22 / 60, from 0.133 to 0.867.
            const double first = std::clamp(abreast - kToolReach / travel, 0.0, 1.0);
            const double last = std::clamp(abreast + kToolReach / travel, 0.0, 1.0);
            const auto atPose = [&](double s)
            {
                s = glm::mix(first, last, std::clamp(s, 0.0, 1.0));
                const glm::dvec3 axis =
                    glm::normalize(glm::mix(glm::dvec3(path[i - 1].orientation), glm::dvec3(path[i].orientation), s));
                const glm::dvec3 fromTip = point - (start + s * move);
                // With a unit axis the cross product gives the radius and the dot product the
                // height, so the solid tool reduces to its flat outline.
                return PolygonDistance(outline, {glm::length(glm::cross(fromTip, axis)), glm::dot(fromTip, axis)});
            };
            // Each dip among the samples is followed down.
            least = LeastAlongMove(atPose, kSamples, kHalvings, 2.0, least);
        }
        return least;
    };
}

SignedDistance Difference(SignedDistance stock, SignedDistance removed)
{
    return [=](glm::dvec3 point) { return std::max(stock(point), -removed(point)); };
}

// Sums signed tetrahedra from the origin to each triangle. The sum is the volume only if the
// surface is closed and its triangles all wind the same way.
double Surface::Volume() const
{
    double sum = 0.0;
    for (size_t i = 0; i < positions.size(); i += 3)
        sum += glm::determinant(glm::dmat3(positions[i], positions[i + 1], positions[i + 2]));
    return sum / 6.0;
}

bool Surface::IsClosed() const
{
    std::vector<std::pair<std::uint32_t, std::uint32_t>> forth;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> back;
    for (size_t i = 0; i < edgeIds.size(); ++i)
    {
        // Steps to the next corner of the same triangle: 3 to 4, 4 to 5, and 5 back to 3.
        forth.emplace_back(edgeIds[i], edgeIds[i % 3 == 2 ? i - 2 : i + 1]);
        back.emplace_back(forth.back().second, forth.back().first);
    }
    std::ranges::sort(forth);
    std::ranges::sort(back);
    // Closed means that each directed edge is matched by one running the other way, as often as it
    // occurs. An empty surface passes.
    return forth == back;
}

double Surface::LargestError(const SignedDistance& solid) const
{
    constexpr size_t kSampleSize = 700;

    std::unordered_set<std::uint32_t> seen;
    // Vertices of colour 0 and the others are sampled apart, so a small group isn't lost among a
    // large one. Of 1500 vertices every third is measured, which makes 500.
    std::vector<glm::vec3> groups[2];
    for (size_t i = 0; i < positions.size(); ++i)
        if (seen.insert(edgeIds[i]).second)
            groups[colors[i] != 0].push_back(positions[i]);

    double largest = 0.0;
    for (const std::vector<glm::vec3>& group : groups)
        for (size_t i = 0; i < group.size(); i += group.size() / kSampleSize + 1)
            largest = std::max(largest, std::abs(solid(group[i])));
    return largest;
}

CutRig::CutRig(glm::vec3 min, glm::vec3 max)
{
    record.Builder().SetRemovalSettings({.refine = false, .gridSurfaceOnly = true});
    SetGrid(min, max);
    record.SetBoxStock(min, max, glm::mat4(1.0f));
}

void CutRig::SetGrid(glm::vec3 min, glm::vec3 max, glm::vec3 margin)
{
    // Applied from right to left: min moves to the origin, lengths become cells, then the margin
    // is added, also in cells. So min lands at the margin, and the grid has that margin on both
    // sides.
    const glm::mat4 gridFromStock =
        glm::translate(glm::scale(glm::translate(glm::mat4(1.0f), margin), glm::vec3(1.0f / kCell)), -min);
    record.SetGrid(glm::ceil((max - min) / kCell + 2.0f * margin), kCell, gridFromStock, {min, max});
}

void CutRig::SetJob(HostTool tool, std::vector<Element> path, bool turning)
{
    // Read before the path is moved away below.
    const size_t count = path.size();
    ToolRecord toolRecord;
    toolRecord.SetFromHostTool(tool.Entry());
    record.SetTools({toolRecord}, true);
    record.SetToolpath(std::make_shared<Toolpath::GPUToolpath>(std::move(path)));
    record.SetToolLinks(std::vector<std::uint16_t>(count), std::vector<bool>(count, turning), {5});
}

void CutRig::Settle()
{
    // Both are asked again after each round, as an update of the record can leave the builder with
    // new work.
    while (!record.IsSettled() || record.Builder().NeedsUpdate())
    {
        record.Update(false);
        record.Builder().Update();
    }
}

void CutRig::CutTo(std::int32_t element, float fraction)
{
    record.SetTarget(element, fraction);
    Settle();
}

FinalElementResult CutRig::RunCollisionCheck()
{
    record.RequestResult();
    for (;;)
    {
        record.UpdateFinal();
        // The record hands out a finished result once, so the copy that was tested is the one to
        // return; asking again would give one that isn't done.
        if (FinalElementResult result = record.GetFinalResult(); result.done)
            return result;
    }
}

std::vector<std::uint32_t> CutRig::CubeWords() const
{
    CubeExtractor extractor;
    // A failed extraction marks the test as failed but doesn't stop it.
    EXPECT_TRUE(extractor.ExtractCubes(record.Field(), true));
    return extractor.ReadBack();
}

Surface CutRig::Extract() const
{
    Surface surface{DecodeCubeTriangles(record.Field().CellCounts(), CubeWords())};
    // Decoded positions are in grid cells; the inverse takes them back to the coordinates of the
    // stock, where the reference solids live.
    TransformPositionsToWorld(glm::inverse(record.Field().gridFromWorld), surface.positions);
    return surface;
}

} // namespace Testing
