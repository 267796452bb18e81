/*
 * Checks the signed distance of points from a triangle mesh, negative inside, as the GPU computes
 * it, against analytic boxes and a brute-force search on the CPU. Points go up in a buffer as (x,
 * y, z, w) and come back with the distance in w. Those near the part are measured against its
 * triangles; farther ones need a grid field that is built on first need and then kept for the
 * later runs. The remaining tests look at that field itself: the size of its grid, building it in
 * batches, repeatability, and when it must be dropped.
 */
#include "Quarrix/Source/compare/PartDeviation.h"
#include "Quarrix/Source/compare/TargetPart.h"
#include "tests/support/AnalyticStock.h"
#include "tests/support/GLTest.h"
#include "tests/support/PartMesh.h"

#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <random>

namespace
{
using namespace Qrx;
using namespace Testing;
using Points = std::vector<glm::vec4>;
using Triangle = PartTriangle;

// The PartMesh ends with this call, so the returned PlacedMesh must not depend on it afterwards.
PlacedMesh ClosedMesh(const std::vector<Triangle>& triangles, const glm::mat4& placement = glm::mat4(1.0f))
{
    const PartMesh mesh = ClosedPartMesh(triangles);
    return PlacedMesh(mesh.View(), placement);
}

/// An L-shaped prism along y: a 20 x 5 foot with a 10 x 5 riser on its left half, so that it has a concave edge along
/// (10, y, 5).
constexpr float kWidth = 6.0f;
// Points are (x, z). StepTriangles relies on this order: index 3 is the concave corner its fans
// start from, and the sense of turning makes the walls face outward.
const std::vector<glm::vec2> kOutline{{0, 0}, {20, 0}, {20, 5}, {10, 5}, {10, 10}, {0, 10}};

// Walls come from the six outline edges. Each cap is a fan of four triangles over the edges 4-5,
// 5-0, 0-1 and 1-2; the edges 2-3 and 3-4 end in the fan's own corner and would give triangles
// without area.
std::vector<Triangle> StepTriangles()
{
    std::vector<Triangle> triangles;
    const auto at = [](glm::vec2 p, float y) { return glm::vec3(p.x, y, p.y); };
    for (size_t i = 0; i < kOutline.size(); ++i)
    {
        const glm::vec2 a = kOutline[i];
        const glm::vec2 b = kOutline[(i + 1) % kOutline.size()];
        // For the edge from (0, 0) to (20, 0) this order gives a normal along -z, out of the
        // foot's underside.
        AddPartQuad(triangles, at(a, 0), at(a, kWidth), at(b, kWidth), at(b, 0));
    }
    // Fans about the concave corner cover the outline, on the front (y = 0, facing -y) and the back.
    for (size_t i = 4; i < 4 + 4; ++i)
    {
        const glm::vec2 a = kOutline[i % 6];
        const glm::vec2 b = kOutline[(i + 1) % 6];
        triangles.push_back({at(kOutline[3], 0), at(a, 0), at(b, 0)});
        // Swapping a and b turns the back cap to +y; with the front's order it would face into the
        // solid.
        triangles.push_back({at(kOutline[3], kWidth), at(b, kWidth), at(a, kWidth)});
    }
    return triangles;
}

double DistanceToTriangle(const glm::dvec3& p, const Triangle& triangle)
{
    // Unqualified, the name would find this two-argument function first, which hides the one in
    // Testing.
    return Testing::DistanceToTriangle(p, triangle[0], triangle[1], triangle[2]);
}

/// By brute force, independently of the shaders: the nearest triangle gives the distance, the outline the side.
double StepDistance(const glm::dvec3& p)
{
    double least = DBL_MAX;
    for (const Triangle& triangle : StepTriangles())
        least = std::min(least, DistanceToTriangle(p, triangle));
    const bool inFoot = p.x > 0 && p.x < 20 && p.z > 0 && p.z < 5;
    // The riser box reaches down to z = 0 and overlaps the foot. Were it to start at z = 5, a
    // point on that plane such as (5, 3, 5) would count as outside; so it is inside, with distance
    // -3.
    const bool inRiser = p.x > 0 && p.x < 10 && p.z > 0 && p.z < 10;
    const bool inside = (inFoot || inRiser) && p.y > 0 && p.y < kWidth;
    return inside ? -least : least;
}

Points RandomPoints(size_t count, const glm::vec3& min, const glm::vec3& max, uint32_t seed = 7)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit;
    Points points(count);
    for (glm::vec4& point : points)
        point = glm::vec4(min + glm::vec3(unit(random), unit(random), unit(random)) * (max - min), 0.0f);
    return points;
}

// One part and one field are shared by all runs within a test. Replacing m_part does not touch
// m_field, so a test that changes the part must invalidate the field itself.
class PartDeviation : public GLTest
{
protected:
    // Computes in place and reads the same buffer back. m_part must hold a mesh before the call,
    // as the optional is dereferenced unchecked.
    Points Deviations(const Points& points, float radius)
    {
        SSBO buffer(points);
        EXPECT_TRUE(ComputePartDeviation(buffer, radius, *m_part, m_field));
        return buffer.GetData<glm::vec4>();
    }

    // The oracle takes a position in double precision and returns the signed distance expected
    // there.
    template <class Oracle>
    void ExpectDistances(const Points& points, float radius, Oracle&& oracle)
    {
        const Points result = Deviations(points, radius);
        ASSERT_EQ(result.size(), points.size());
        for (size_t i = 0; i < points.size(); ++i)
        {
            // Going through the float vector drops w and gives the oracle the very position the
            // GPU had, rounding included.
            const glm::dvec3 p = glm::vec3(points[i]);
            const double expected = oracle(p);
            // The tolerance grows with the distance: at 20 units it is 2e-5 + 2e-5 = 4e-5.
            ASSERT_NEAR(result[i].w, expected, 2e-5 + 1e-6 * std::abs(expected))
                << "at " << p.x << ", " << p.y << ", " << p.z;
            ASSERT_EQ(glm::vec3(result[i]), glm::vec3(points[i])) << "the positions stay";
        }
    }

    std::optional<GpuMesh> m_part;
    PartDistanceField m_field;
};

TEST(PartFieldGrid, CellsAreCubesOfAboutTwentyMillionWithAOneCellMargin)
{
    struct Case
    {
        glm::vec3 size;
        float cell;
        glm::uvec3 counts;
    };
    // The expected counts multiply to 587 * 295 * 118 = 20,433,470 and 274 * 274 * 273 =
    // 20,495,748 cells.
    for (const Case& c :
         {Case{{100, 50, 20}, 0.17094018f, {587, 295, 118}}, Case{{100, 100, 100}, 0.36900368f, {274, 274, 273}}})
    {
        // With a corner away from the origin, a transform that forgot the offset would fail below.
        const glm::vec3 min{-30.0f, 12.5f, 7.0f};
        const PartFieldGrid grid = MakePartDistanceFieldGrid(min, min + c.size, 2);
        EXPECT_EQ(grid.cellSize, c.cell);
        EXPECT_EQ(grid.counts, c.counts);
        EXPECT_EQ(DistanceFieldCellSize(c.size.x, c.size.y, c.size.z), c.cell);
        const glm::vec3 corner = grid.worldToField * glm::vec4(min, 1.0f);
        // The part's lowest corner lands on (1, 1, 1) rather than (0, 0, 0) because of the margin
        // of one cell.
        EXPECT_NEAR(glm::distance(corner, glm::vec3(1.0f)), 0.0f, 1e-4f);
        const glm::vec3 top = grid.worldToField * glm::vec4(min + c.size, 1.0f);
        EXPECT_NEAR(glm::distance(top, glm::vec3(1.0f) + c.size / c.cell), 0.0f, 2e-3f);
    }

    // Flat and thin parts still get a grid of about that size, and one without extent a grid at all.
    for (const glm::vec3 size :
         {glm::vec3(100, 50, 0), glm::vec3(0, 50, 20), glm::vec3(1000, 1000, 0.01f), glm::vec3(80, 0, 0), glm::vec3(0)})
    {
        const PartFieldGrid grid = MakePartDistanceFieldGrid({}, size, 2);
        // An extent of zero makes the volume zero, so a cell size derived from the volume alone
        // would be zero or not finite.
        EXPECT_TRUE(std::isfinite(grid.cellSize) && grid.cellSize > 0.0f) << size.x << " " << size.y << " " << size.z;
        EXPECT_GE(glm::min(grid.counts.x, glm::min(grid.counts.y, grid.counts.z)), 2u);
        // The product is taken in double, since three 32-bit counts could overflow before the
        // comparison.
        EXPECT_LE(double(grid.counts.x) * grid.counts.y * grid.counts.z, 2.2e7);
    }
}

TEST_F(PartDeviation, PointsNearThePartKeepTheirExactDistanceAndNeedNoField)
{
    const glm::vec3 min{-4, 2, 1}, max{6, 8, 5};
    m_part.emplace(ClosedMesh(PartBoxTriangles(min, max)));
    const Analytic::Solid box = Analytic::Box(min, max);

    // Within the radius of every face, inside and outside, corners and edges included.
    const Points near = RandomPoints(20'000, min - 0.9f, max + 0.9f);
    // Stopping at 0.9 keeps rounding from pushing a point past the radius of 1. The random box
    // also holds points that are too deep, such as (1, 5, 3) at -2, and these are dropped.
    std::vector<glm::vec4> kept;
    for (const glm::vec4& p : near)
        if (std::abs(box(glm::vec3(p))) < 0.9)
            kept.push_back(p);
    ExpectDistances(kept, 1.0f, box);
    EXPECT_FALSE(m_field.IsValid());

    // Once the field exists, for the far points, it changes nothing for the near ones.
    Points mixed = kept;
    // About 41.05 from the nearest corner, (6, 8, 5), so this single point forces the field to be
    // built.
    mixed.push_back({30, 30, 30, 0});
    const Points before = Deviations(kept, 1.0f);
    const Points after = Deviations(mixed, 1.0f);
    EXPECT_TRUE(m_field.IsValid());
    // Compared bit for bit: a near point must take the same path whether or not a field exists.
    for (size_t i = 0; i < kept.size(); ++i)
        ASSERT_EQ(after[i].w, before[i].w);
    EXPECT_NEAR(after.back().w, box(glm::dvec3(30)), 1e-3);
}

TEST_F(PartDeviation, FarPointsTakeTheirDistanceFromTheField)
{
    // Placed by a translation, and by a mirror image, which turns the triangles inside out unless it is undone.
    const glm::vec3 min{-4, 2, 1}, max{6, 8, 5};
    const glm::mat4 moved = glm::translate(glm::mat4(1.0f), {1.5f, -2.0f, 0.5f});
    // The scale applies first, so x becomes 1.5 - x and the box spans -4.5 to 5.5, against -2.5 to
    // 7.5 when only moved. Mixing up the two placements therefore shows.
    const glm::mat4 mirrored = glm::scale(moved, {-1.0f, 1.0f, 1.0f});
    const Analytic::Solid box = Analytic::Box(min, max, glm::dmat4(moved));
    const Analytic::Solid mirroredBox = Analytic::Box(min, max, glm::dmat4(mirrored));

    // Deep inside, far beyond the field's border, and all between; again on a second run.
    const Points points = RandomPoints(20'000, glm::vec3(-16, -12, -12), glm::vec3(18, 8, 18));
    m_part.emplace(ClosedMesh(PartBoxTriangles(min, max), moved));
    // With a radius of 0.05 nearly every point depends on the field. The first run builds it and
    // the second uses it again.
    ExpectDistances(points, 0.05f, box);
    ExpectDistances(points, 0.05f, box);

    m_part.emplace(ClosedMesh(PartBoxTriangles(min, max), mirrored));
    // Without this the mirrored part would be measured with the field of the moved one.
    m_field.Invalidate();
    ExpectDistances(points, 0.05f, mirroredBox);
}

TEST_F(PartDeviation, SignsBesideAConcaveEdgeComeFromItsPseudoNormals)
{
    // Where the nearest point lies on an edge or corner, several triangles are equally near, and
    // the normal of one alone may put the point on the wrong side.
    m_part.emplace(ClosedMesh(StepTriangles()));
    // About the concave edge and the convex one above it, near and far from the part.
    const Points points = RandomPoints(4'000, {8.5f, -1.0f, 3.5f}, {11.5f, 7.0f, 11.0f});
    ExpectDistances(points, 0.5f, StepDistance);
    // The smaller radius leaves almost all points to the field, so the sign is tested on both
    // paths.
    ExpectDistances(points, 0.01f, StepDistance);
}

TEST_F(PartDeviation, ABuildInBatchesGoesOnWhereTheLastOneEnded)
{
    const PlacedMesh mesh = ClosedMesh(StepTriangles());
    m_part.emplace(mesh);
    const PartFieldGrid grid = MakePartDistanceFieldGrid({0, 0, 0}, {20, kWidth, 10}, 2);

    SSBO whole;
    PartFieldBuild unbatched(*m_part, grid, whole);
    // A limit this large must finish the build in a single step, which Step reports by returning
    // true.
    EXPECT_TRUE(unbatched.Step(UINT32_MAX));

    SSBO batched;
    PartFieldBuild build(*m_part, grid, batched);
    // Starts at one because the step that finishes ends the loop without being counted.
    uint32_t batches = 1;
    while (!build.Step(1))
        ++batches;
    // Guards the test itself: if Step(1) did everything at once, the comparison below would prove
    // nothing about resuming.
    EXPECT_GT(batches, 100u);

    const std::vector<uint32_t> cells = whole.GetData();
    EXPECT_EQ(batched.GetData(), cells);
    EXPECT_EQ(std::count(cells.begin(), cells.end(), PartDistanceField::kUnreached), 0);
}

/// A ring with a sharp groove, turned about z from (radius, z) points, of triangles far smaller than a cell: between
/// its flanks many triangles lie at nearly one distance from a cell.
std::vector<Triangle> GroovedRingTriangles(int facets)
{
    const std::vector<glm::vec2> profile{{3, -6}, {12, -6}, {6, -4}, {12, -2}, {7, 6}, {3, 6}};
    const auto at = [&](size_t point, int facet)
    {
        // The modulo gives the last facet the very vertices of the first. An angle of two pi in
        // float has a sine slightly off zero and would leave the seam open.
        const float angle = glm::two_pi<float>() * static_cast<float>(facet % facets) / static_cast<float>(facets);
        const glm::vec2 p = profile[point % profile.size()];
        return glm::vec3(p.x * std::cos(angle), p.x * std::sin(angle), p.y);
    };
    std::vector<Triangle> triangles;
    for (size_t i = 0; i < profile.size(); ++i)
        for (int facet = 0; facet < facets; ++facet)
            AddPartQuad(triangles, at(i, facet), at(i + 1, facet), at(i + 1, facet + 1), at(i, facet + 1));
    return triangles;
}

TEST_F(PartDeviation, EveryBuildGivesTheSameField)
{
    m_part.emplace(ClosedMesh(GroovedRingTriangles(400)));
    constexpr float kCell = 0.5f;
    const glm::vec3 corner(-13.5f, -13.5f, -7.5f);
    // World positions are shifted by the corner, then divided by the cell size: (12, 0, -6)
    // becomes (51, 27, 3). The ring thus stays three cells inside the lower borders.
    const PartFieldGrid grid{glm::scale(glm::mat4(1.0f), glm::vec3(1.0f / kCell)) *
                                 glm::translate(glm::mat4(1.0f), -corner),
                             kCell, glm::uvec3(55, 55, 31)};

    SSBO first;
    PartFieldBuild(*m_part, grid, first).Step(UINT32_MAX);
    const std::vector<uint32_t> cells = first.GetData();
    EXPECT_EQ(std::count(cells.begin(), cells.end(), PartDistanceField::kUnreached), 0);
    // Ties between equally near triangles may be met in another order on each run, so one
    // repetition could agree by luck.
    for (int build = 1; build < 6; ++build)
    {
        SSBO again;
        PartFieldBuild(*m_part, grid, again).Step(UINT32_MAX);
        const std::vector<uint32_t> other = again.GetData();
        ASSERT_EQ(other.size(), cells.size());
        // The index of the first differing word is compared with the size, so a failure tells
        // where the fields part.
        EXPECT_EQ(std::ranges::mismatch(cells, other).in1 - cells.begin(), cells.size()) << "build " << build;
    }
}

TEST_F(PartDeviation, ATargetPartIsUploadedOnceAndOnlyWithTriangles)
{
    TargetPart target;
    EXPECT_FALSE(target.Use(nullptr));
    // A mesh without triangles is refused just like a null pointer.
    EXPECT_FALSE(target.Use(std::make_shared<PlacedMesh>()));

    const auto part = std::make_shared<const PlacedMesh>(ClosedMesh(PartBoxTriangles({0, 0, 0}, {4, 4, 4})));
    ASSERT_TRUE(target.Use(part));
    // The box ends at x = 4, so the point at x = 20 is 16 away; after the move by 2 below it is
    // 14.
    SSBO far(Points{{20, 2, 2, 0}});
    ASSERT_TRUE(target.WriteDeviations(far, 0.5f));
    EXPECT_NEAR(far.GetData<glm::vec4>()[0].w, 16.0f, 1e-4f);
    EXPECT_TRUE(target.Field().IsValid());

    ASSERT_TRUE(target.Use(part));
    EXPECT_TRUE(target.Field().IsValid()) << "the same part keeps its field";
    const auto moved = std::make_shared<const PlacedMesh>(
        ClosedMesh(PartBoxTriangles({0, 0, 0}, {4, 4, 4}), glm::translate(glm::mat4(1.0f), {2, 0, 0})));
    ASSERT_TRUE(target.Use(moved));
    EXPECT_FALSE(target.Field().IsValid()) << "a new part needs a new field";
    ASSERT_TRUE(target.WriteDeviations(far, 0.5f));
    EXPECT_NEAR(far.GetData<glm::vec4>()[0].w, 14.0f, 1e-4f);
}

TEST_F(PartDeviation, AStoppedBuildLeavesNoField)
{
    m_part.emplace(ClosedMesh(PartBoxTriangles({0, 0, 0}, {4, 4, 4})));
    SSBO far(Points{{20, 2, 2, 7}});
    // The callback refuses to go on. The point is 16 away with a radius of 0.5, so a field is
    // needed, and a half-built one must not pass for valid.
    EXPECT_FALSE(ComputePartDeviation(far, 0.5f, *m_part, m_field, [] { return false; }));
    EXPECT_FALSE(m_field.IsValid());
}
} // namespace
