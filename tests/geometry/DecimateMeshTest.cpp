/*
 * Runs DecimateMesh on boxes and an open tube and checks that triangles go while the shape stays.
 * The mesh, and the colours when given, are changed in place, so each test first records a count
 * or a copy to compare volume, topology, colours or border vertices with.
 */
#include "Ostrel/geometry/DecimateMesh.h"

#include "tests/support/Solids.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>

using namespace Ostrel;
using namespace Testing;

namespace
{

TEST(DecimateMesh, ThinsOutTheFacesOfACubeAndKeepsItsShape)
{
    const glm::mat4 tilt = glm::rotate(glm::translate(glm::mat4(1.0f), {200, 30, 40}), 0.7f, glm::vec3(1, 2, 3));
    for (const auto& [placement, strong] : {std::pair{glm::mat4(1.0f), true}, {tilt, true}, {tilt, false}})
    {
        IndexedMesh cube(BoxSoup({0, 0, 0}, {16, 16, 16}, 16));
        const size_t before = cube.TriangleCount();
        for (glm::vec3& position : cube.positions)
            position = placement * glm::vec4(position, 1.0f);

        DecimateMesh(cube, 1.0 / 64, nullptr, strong);
        EXPECT_LT(cube.TriangleCount(), before / 3);
        EXPECT_TRUE(IsClosedManifold(cube));
        EXPECT_EQ(EulerCharacteristic(cube), 2);
        EXPECT_NEAR(Volume(cube) / 4096.0, 1.0, 0.001);
    }
}

TEST(DecimateMesh, RemovesNothingWithoutATolerance)
{
    IndexedMesh cube(BoxSoup({0, 0, 0}, {4, 4, 4}, 4));
    const IndexedMesh before = cube;
    // No triangle uses this vertex, so it must go even at tolerance 0, while everything else keeps
    // its order.
    cube.positions.push_back({9, 9, 9});
    DecimateMesh(cube, 0.0, nullptr, true);
    EXPECT_EQ(cube.positions, before.positions);
    EXPECT_EQ(cube.indices, before.indices);
}

TEST(DecimateMesh, LeavesColourBoundariesWhereTheyAre)
{
    IndexedMesh cube(BoxSoup({0, 0, 0}, {16, 16, 16}, 16));
    const auto colourAt = [](const glm::vec3& p) { return uint8_t(p.x > 8.0f ? 3 : 1); };
    // colourAt switches just past x = 8, so among vertices on whole units the last of colour 1 lie
    // at 8 and the first of colour 3 at 9. Neither row may lose a vertex.
    const auto onBoundary = [](const glm::vec3& p) { return p.x == 8.0f || p.x == 9.0f; };
    std::vector<uint8_t> colours;
    std::ranges::transform(cube.positions, std::back_inserter(colours), colourAt);
    const IndexedMesh before = cube;

    DecimateMesh(cube, 1.0 / 64, &colours, true);
    EXPECT_LT(cube.TriangleCount(), before.TriangleCount() / 2);
    ASSERT_EQ(colours.size(), cube.positions.size());
    for (size_t i = 0; i < colours.size(); ++i)
        EXPECT_EQ(colours[i], colourAt(cube.positions[i]));
    EXPECT_EQ(std::ranges::count_if(cube.positions, onBoundary), std::ranges::count_if(before.positions, onBoundary));
}

TEST(DecimateMesh, NeverPullsABorderTowardsTheInside)
{
    TriangleSoup soup;
    // fmod sends u = 1 back to angle 0, so the seam closes and only the two ends stay open. Each
    // rim has 12 vertices, hence the 24 below. Dropping one would pull its rim in by 10 * (1 - cos
    // 30°), about 1.34, far beyond the tolerance of 0.01.
    AddPatch(soup, 12, 4,
             [](double u, double v)
             {
                 const double angle = glm::two_pi<double>() * std::fmod(u, 1.0);
                 return glm::dvec3(10.0 * std::cos(angle), 10.0 * std::sin(angle), 8.0 * v);
             });

    IndexedMesh tube(soup);
    const size_t before = tube.TriangleCount();
    DecimateMesh(tube, 0.01, nullptr, true);
    EXPECT_LT(tube.TriangleCount(), before);
    EXPECT_EQ(std::ranges::count_if(tube.positions, [](const glm::vec3& p) { return p.z == 0.0f || p.z == 8.0f; }), 24);
}

} // namespace
