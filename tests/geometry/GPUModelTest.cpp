/*
 * Checks that OrientTriangles turns a closed mesh outward and that ComputePackedNormals weights
 * faces by their angle. ToModel builds the GPUModel that both change in place, and the tests spoil
 * its winding or its vertex list beforehand.
 */
#include "Ostrel/geometry/GPUModel.h"

#include "Quarrix/Source/math/PackedNormal.h"
#include "tests/support/Solids.h"

#include <gtest/gtest.h>

using namespace Ostrel;
using namespace Testing;

namespace
{

GPUModel ToModel(const IndexedMesh& mesh)
{
    GPUModel model;
    for (const glm::vec3& position : mesh.positions)
        model.vertices.push_back({position, 0});
    model.indices = mesh.indices;

    // Slot i stands for the edge from corner i to the next corner of its triangle, so 5 pairs with
    // 3. minmax drops the direction, so neighbours are found even when one of them is turned.
    const auto edge = [&](size_t i) { return std::minmax(mesh.indices[i], mesh.indices[i % 3 == 2 ? i - 2 : i + 1]); };
    model.neighbours.assign(mesh.indices.size(), GPUModel::kNoNeighbour);
    for (size_t i = 0; i < mesh.indices.size(); ++i)
    {
        for (size_t j = 0; j < mesh.indices.size(); ++j)
        {
            if (i != j && edge(i) == edge(j))
                model.neighbours[i] = static_cast<uint32_t>(j / 3);
        }
    }
    return model;
}

TEST(GPUModel, IsTurnedOutwardEvenFarFromTheOrigin)
{
    const glm::dvec3 corner(5000, -7000, 9000);
    // Bit t turns triangle t; a clear bit swaps a corner with itself. 0xFFF turns all twelve,
    // which leaves the winding consistent but inside out, so only the sign of the volume tells.
    for (const unsigned turned : {0x000u, 0x001u, 0x020u, 0x9A6u, 0xFFFu})
    {
        IndexedMesh cube(BoxSoup(corner, corner + 0.5));
        for (size_t t = 0; t < cube.TriangleCount(); ++t)
            std::swap(cube.indices[3 * t], cube.indices[3 * t + (turned >> t & 1)]);

        GPUModel model = ToModel(cube);
        OrientTriangles(model);
        EXPECT_TRUE(IsOrientationConsistent(model));
        EXPECT_EQ(SignedVolume(model), 0.125);
        // Turning a triangle reorders its edges, so its neighbour slots have to move along with
        // its indices.
        EXPECT_EQ(model.neighbours, ToModel({cube.positions, model.indices}).neighbours);
    }
}

TEST(GPUModel, KeepsACavity)
{
    TriangleSoup soup = BoxSoup({0, 0, 0}, {3, 3, 3});
    const TriangleSoup cavity = BoxSoup({1, 1, 1}, {2, 2, 2});
    // Reading backwards turns the cavity's triangles to face into the hole, so the volume is 27 -
    // 1 = 26. Turning each shell outward by itself would give 28.
    soup.insert(soup.end(), cavity.rbegin(), cavity.rend());
    std::swap(soup[0], soup[1]);

    GPUModel model = ToModel(IndexedMesh(soup));
    OrientTriangles(model);
    EXPECT_EQ(SignedVolume(model), 26.0);
}

TEST(GPUModel, NormalsAreWeightedByAngleNotByArea)
{
    // The faces that meet at a corner have areas 400, 80 and 20, yet each fills a right angle
    // there, so weights by angle give the even diagonal.
    GPUModel model = ToModel(IndexedMesh(BoxSoup({-1, -5, -20}, {1, 5, 20})));
    model.indices.insert(model.indices.end(), {0, 0, 1});
    model.vertices.push_back({{9, 9, 9}, 77});
    ComputePackedNormals(model);

    EXPECT_EQ(model.vertices.back().normal, 0u);
    for (const PackedNormalVertex& vertex : std::span(model.vertices).first(8))
        EXPECT_LT(glm::distance(Qrx::UnpackNormal(vertex.normal), glm::normalize(glm::sign(vertex.position))), 0.004f);
}

} // namespace
