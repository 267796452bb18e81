/*
 * Extracts closed surfaces from distance functions, simplifies them on the GPU and reads them back
 * to compare topology, volume, area and edge lengths. The fixture keeps the distance function
 * beside the surface, because the normal-flow pass asks for new triangle records while it works
 * and these are computed from that function. Extract must therefore come first, and again before
 * an independent run, since simplifying changes the surface in place.
 */
#include "Quarrix/Source/refine/MeshSimplifier.h"
#include "Quarrix/Source/enhance/ElementColors.h"
#include "Quarrix/Source/math/PackedNormal.h"
#include "Quarrix/Source/refine/MarchingCubesExtractor.h"
#include "tests/support/CubeField.h"
#include "tests/support/GLTest.h"

#include <algorithm>
#include <map>
#include <numbers>

namespace Qrx
{
namespace
{

using QRX_API::StockModel::VertexData;
using std::numbers::pi;
using Distance = std::function<float(const glm::vec3&)>;

constexpr int kCells = 48;

struct Readback
{
    explicit Readback(const StockSurface& surface)
        : vertices(surface.vertices.GetData<glm::vec4>()), triangles(surface.indices.GetData<glm::uvec3>())
    {
    }

    glm::vec3 Centre(const glm::uvec3& t) const { return (vertices[t.x] + vertices[t.y] + vertices[t.z]) / 3.0f; }

    // Half the cross product of two edges: its length is the triangle's area and its direction
    // follows the winding. Doubles keep the rounding small when thousands of these are summed.
    glm::dvec3 AreaVector(const glm::uvec3& t) const
    {
        return glm::cross(glm::dvec3(vertices[t.y] - vertices[t.x]), glm::dvec3(vertices[t.z] - vertices[t.x])) / 2.0;
    }

    // Sums the signed volumes of the tetrahedra between the origin and each triangle. The result
    // means something only for a closed mesh, and is positive when the triangles wind outwards.
    double Volume() const
    {
        double volume = 0.0;
        for (const glm::uvec3& t : triangles)
            volume += glm::dot(AreaVector(t), glm::dvec3(Centre(t))) / 3.0;
        return volume;
    }

    /// V - E + F, after checking that every edge is used once in each direction.
    int EulerNumber() const
    {
        // Keyed by directed edge, so two neighbours with the same winding sense enter their shared
        // edge once as (a, b) and once as (b, a).
        std::map<std::pair<uint32_t, uint32_t>, int> uses;
        for (const glm::uvec3& t : triangles)
            for (int k = 0; k < 3; ++k)
                ++uses[{t[k], t[(k + 1) % 3]}];
        EXPECT_TRUE(
            std::ranges::all_of(uses,
                                [&](const auto& use) {
                                    return use.second == 1 && uses.contains({use.first.second, use.first.first});
                                }));
        // Each undirected edge has two entries, hence the halving: a tetrahedron gives 4 - 12 / 2
        // + 4 = 2. The unsigned sum may wrap on the way, but the final value comes out right.
        return static_cast<int>(vertices.size() - uses.size() / 2 + triangles.size());
    }

    std::vector<glm::vec4> vertices;
    std::vector<glm::uvec3> triangles;
};

class Simplifying : public Testing::GLTest
{
protected:
    void Extract(Distance shape)
    {
        distance = std::move(shape);
        surface = MarchingCubesExtractor::Extract(Testing::EncodeCubes(distance, glm::ivec3(kCells)),
                                                  glm::uvec3(kCells), glm::mat4(1.0f));
    }

    /// Everything beyond x = 20 was cut by element 0, which has a colour of its own.
    VertexData RecordAt(const glm::vec3& p) const
    {
        glm::vec3 gradient;
        // Column number axis of the scaled identity matrix is a step of 0.01 along that axis. The
        // central difference is not divided by the step, because normalizing removes the scale
        // anyway.
        for (int axis = 0; axis < 3; ++axis)
            gradient[axis] = distance(p + glm::mat3(0.01f)[axis]) - distance(p - glm::mat3(0.01f)[axis]);
        return {PackNormal(glm::normalize(gradient)), p.x > 20 ? 0 : QRX_API::StockModel::kUntouched};
    }

    // Starts with one record per vertex, runs the pass with a callback that renews triangle
    // records, and expects one record per remaining vertex at the end.
    Readback SimplifyNormalFlow(bool compare = false)
    {
        std::vector<VertexData> records;
        for (const glm::vec4& vertex : Readback(surface).vertices)
            records.push_back(RecordAt(vertex));
        surface.records.SetData(records);

        const auto update = [&](SSBO& triangleRecords, const SSBO& dirty)
        {
            // The mesh is read anew on each call, because the pass may have moved or removed
            // triangles since the last one.
            const Readback mesh(surface);
            const std::vector<uint32_t> bits = dirty.GetData();
            triangleRecords.GetData(records);
            // The dirty flags are packed 32 to a word: triangle 37 is bit 5 of word 1. Records of
            // unflagged triangles go back as they came.
            for (size_t t = 0; t < mesh.triangles.size(); ++t)
                if (bits.at(t / 32) >> t % 32 & 1)
                    records.at(t) = RecordAt(mesh.Centre(mesh.triangles[t]));
            triangleRecords.SetData(records);
        };
        MeshSimplifier::SimplifyNormalFlow(surface, update, {.indexOfElement = {2}}, 1.0f, compare);
        EXPECT_EQ(surface.records.Count<VertexData>(), surface.VertexCount());
        return Readback(surface);
    }

    Distance distance;
    StockSurface surface;
};

// A ring of radius 14 around the z direction with a tube of radius 6, set off the grid's centre by
// fractions of a cell.
float Torus(const glm::vec3& p)
{
    return glm::length(glm::vec2(glm::distance(glm::vec2(p), {24.1f, 23.8f}) - 14, p.z - 24.3f)) - 6;
}

// Spans 4.5 to 43.5 on each axis. Beyond edges and corners the value is less than the true
// distance, but its zero surface is still exactly the box.
float Box(const glm::vec3& p)
{
    const glm::vec3 d = glm::abs(p - 24.0f) - 19.5f;
    return std::max({d.x, d.y, d.z});
}

TEST_F(Simplifying, ACurvedSurfaceKeepsItsGenusAndShape)
{
    Extract(Torus);
    const Readback extracted(surface);
    EXPECT_EQ(extracted.EulerNumber(), 0);
    // The exact volume is 2 * pi^2 * R * r^2, with R = 14 and r^2 = 36, about 9949 cubic cells.
    EXPECT_NEAR(extracted.Volume(), 2 * pi * pi * 14 * 36, 0.01 * extracted.Volume());

    MeshSimplifier::SimplifyThreshold(surface, 1.0f / 6);
    EXPECT_LT(surface.TriangleCount(), 0.93 * extracted.triangles.size());
    const Readback simplified = SimplifyNormalFlow();
    EXPECT_EQ(simplified.EulerNumber(), 0);
    EXPECT_NEAR(simplified.Volume(), extracted.Volume(), 0.005 * extracted.Volume());
    for (const glm::uvec3& triangle : simplified.triangles)
        ASSERT_LT(std::abs(Torus(simplified.Centre(triangle))), 0.1f);
}

TEST_F(Simplifying, FlatFacesThinOutButKeepCreasesAndColourBorders)
{
    // Sums the area whose triangles have their centre beyond x = 20. It stays the same only if
    // simplifying leaves the border between the two records in place.
    const auto cutArea = [](const Readback& mesh)
    {
        double area = 0.0;
        for (const glm::uvec3& triangle : mesh.triangles)
            area += mesh.Centre(triangle).x > 20 ? glm::length(mesh.AreaVector(triangle)) : 0.0;
        return area;
    };

    Extract(Box);
    const Readback before(surface);
    const Readback after = SimplifyNormalFlow();
    EXPECT_EQ(after.EulerNumber(), 2);
    EXPECT_LT(after.triangles.size(), 0.35 * before.triangles.size());
    EXPECT_NEAR(after.Volume(), before.Volume(), 0.01);
    EXPECT_NEAR(cutArea(after), cutArea(before), 0.01);

    // A second run from a fresh extraction must give the same triangles in the same order, so the
    // result is repeatable.
    Extract(Box);
    EXPECT_EQ(SimplifyNormalFlow().triangles, after.triangles);

    Extract(Box);
    const Readback compared = SimplifyNormalFlow(true);
    // With comparing on, even flat faces keep edges of at most 4 cells; the extra 0.001 allows for
    // rounding.
    for (const glm::uvec3& t : compared.triangles)
        for (int k = 0; k < 3; ++k)
            ASSERT_LE(glm::distance(compared.vertices[t[k]], compared.vertices[t[(k + 1) % 3]]), 4.001f);
}

TEST_F(Simplifying, ATangleOfThinWallsAndSpecksStaysManifold)
{
    // The maximum of two distance functions is the intersection of their solids, here the box and
    // a wavy pattern that breaks it into thin pieces.
    Extract([](const glm::vec3& p)
            { return std::max(Box(p), std::sin(2.1f * p.x) + std::sin(1.7f * p.y) * std::cos(2.3f * p.z) + 0.9f); });
    // The number itself depends on how many pieces and holes arise, so it is measured first and
    // must then survive both kinds of simplification.
    const int euler = Readback(surface).EulerNumber();
    for (int pass = 0; pass < 4; ++pass)
        MeshSimplifier::SimplifyThreshold(surface, 2.0f);
    EXPECT_EQ(Readback(surface).EulerNumber(), euler);
    EXPECT_EQ(SimplifyNormalFlow().EulerNumber(), euler);
}

} // namespace
} // namespace Qrx
