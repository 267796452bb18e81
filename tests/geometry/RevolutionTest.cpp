/*
 * Checks solids swept around the z axis against volumes worked out by hand, and the outlines taken
 * from meshes against known areas. The expected values use the area of a 60-gon in place of pi,
 * because the swept solids have flat facets and would miss the true circle's figures.
 */
#include "Ostrel/geometry/Revolution.h"

#include "Ostrel/geometry/MeshOutline.h"
#include "tests/support/Solids.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

using namespace Ostrel;
using namespace Testing;

namespace
{

/// The area of a 60-gon over the square of its radius.
const double kFacettedPi = 30.0 * std::sin(glm::two_pi<double>() / 60.0);

TEST(Revolution, SweepsClosedOutwardSolidsOfTheClosedFormVolume)
{
    struct Case
    {
        const char* name;
        IndexedMesh mesh;
        // The volume divided by pi. The tube gives (5^2 - 3^2) * 20; the jaw's farthest corner (9,
        // 40) lies at radius 41 and its nearest side at 12, which gives (41^2 - 12^2) * 10.
        double volumeOverPi;
    };
    const Case cases[] = {
        {"cylinder", Lathe({{0, 0}, {5, 0}, {5, 20}, {0, 20}}, 36), 25.0 * 20},
        {"tube", Lathe({{3, 0}, {5, 0}, {5, 20}, {3, 20}}, 36), 16.0 * 20},
        {"cone", Lathe({{0, 0}, {6, 0}, {0, 9}}, 36), 36.0 * 9 / 3},
        {"jaw beside the section plane", IndexedMesh(BoxSoup({0, 12, 0}, {9, 40, 10})), (41.0 * 41 - 12 * 12) * 10},
    };

    const glm::mat4 frame = glm::translate(glm::rotate(glm::mat4(1.0f), 1.0f, glm::vec3(1, 2, 0)), {7, -3, 2});
    for (const Case& test : cases)
    {
        for (const glm::mat4& toSpindle : {glm::mat4(1.0f), frame})
        {
            SCOPED_TRACE(test.name);
            IndexedMesh mesh = test.mesh;
            // Moves the mesh out of the spindle's frame, so that toSpindle brings it back and the
            // volume stays the same for both frames.
            for (glm::vec3& position : mesh.positions)
                position = glm::inverse(toSpindle) * glm::vec4(position, 1.0f);

            MakeRevolvedMesh(mesh, toSpindle);
            EXPECT_TRUE(IsClosedManifold(mesh));
            EXPECT_NEAR(Volume(mesh) / (kFacettedPi * test.volumeOverPi), 1.0, 1e-4);
        }
    }
}

TEST(MeshOutline, ASilhouetteHasItsHolesFilled)
{
    // A ring standing in a plane through the axis.
    const glm::mat4 frame = glm::rotate(glm::translate(glm::mat4(1.0f), {50, 0, 0}), glm::half_pi<float>(), {1, 0, 0});
    const Qrx::PolygonSet outline = ComputeSilhouetteOutline(Lathe({{3, 0}, {5, 0}, {5, 0.1}, {3, 0.1}}, 60), frame);
    ASSERT_EQ(outline.size(), 1u);
    // The full disc of radius 5 counts; with its hole left open the ring would give 16 instead of
    // 25.
    EXPECT_NEAR(Qrx::PolygonDoubleArea(outline[0]) / 2.0, kFacettedPi * 25.0, 0.1);
}

TEST(MeshOutline, APlanarFaceNeedsExactlyOneLoop)
{
    const IndexedMesh box(BoxSoup({0, 0, 0}, {1, 2, 3}, 4));
    const Qrx::Polygon2D top = GetPlanarFaceOutline(box, true, kHighestLevel);
    // Four sides of four pieces each, and the first point repeated to close the loop.
    ASSERT_EQ(top.size(), 17u);
    EXPECT_EQ(top.front(), top.back());
    EXPECT_EQ(Qrx::PolygonDoubleArea(top), 4.0f);
    // The side at x = 0 is 2 by 3, so its doubled area is 12; the sign tells that this loop runs
    // the other way round.
    EXPECT_EQ(Qrx::PolygonDoubleArea(GetPlanarFaceOutline(box, false, 0.0f)), -12.0f);

    // No face lies at 1.5, and the top of a tube has two loops; both give an empty outline.
    EXPECT_TRUE(GetPlanarFaceOutline(box, true, 1.5f).empty());
    EXPECT_TRUE(GetPlanarFaceOutline(Lathe({{3, 0}, {5, 0}, {5, 2}, {3, 2}}, 12), true, 2.0f).empty());
}

} // namespace
