/*
 * Drives HMesh through its cleaning passes on generated solids and checks that the result stays
 * closed, keeps its topology and volume, and exports properly. Build feeds a welded mesh in as
 * loose corners, CleanUp runs the passes in sequence, and ExpectSound inspects the connectivity
 * between them. Other tests run single passes on a chamfered cube, whose exact shape is known, or
 * cover damaged input, cancelling, thread counts, colours and error reports.
 */
#include "Ostrel/geometry/HMesh.h"

#include "Ostrel/host/ErrorList.h"
#include "tests/support/Solids.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <omp.h>

#include <random>

using namespace Ostrel;
using namespace Testing;

namespace
{

void Build(HMesh& mesh, const IndexedMesh& source, const std::vector<uint8_t>& vertexColours = {},
           double tolerance = 0.0)
{
    // Unwelds the mesh into three entries per triangle; the ids alone tell which corners are one
    // vertex. They start at 10 and go up in sevens, so HMesh can't get by with treating them as
    // positions in an array.
    std::vector<glm::vec3> positions;
    std::vector<uint32_t> ids;
    std::vector<uint8_t> colours;
    for (const uint32_t index : source.indices)
    {
        positions.push_back(source.positions[index]);
        ids.push_back(7 * index + 10);
        colours.push_back(vertexColours.empty() ? 0 : vertexColours[index]);
    }
    mesh.Build(positions, ids, colours, tolerance);
}

/// Every pass, in the order that a stock takes them.
void CleanUp(HMesh& mesh, auto&& afterEach)
{
    // The callback runs after each of the eight calls, so a failure shows up next to the pass that
    // caused it. ImproveTriangles runs both before and after Refine.
    mesh.RemoveSlivers(1.0f);
    afterEach();
    mesh.ImproveTriangles();
    afterEach();
    mesh.Refine(1.0f, false);
    afterEach();
    mesh.ImproveTriangles();
    afterEach();
    mesh.Simplify(1.0 / 64);
    afterEach();
    mesh.RemoveSlivers(1.0f);
    afterEach();
    mesh.FlipEdgesForNormals();
    afterEach();
    mesh.FlipEdgesForAngles();
    afterEach();
}

void ExpectSound(const HMesh& mesh, int eulerCharacteristic)
{
    // A fatal assertion leaves only this function, so the calling test goes on to its next pass.
    ASSERT_EQ(mesh.Validate(), HMesh::Validation::Passed);
    // The passes have to compact their arrays: a half-edge that is merely marked dead fails here,
    // and so does a border one.
    for (int32_t h = 0; h < std::ssize(mesh.halfEdges); ++h)
        ASSERT_TRUE(mesh.halfEdges[h].alive && mesh.IsInterior(h)) << h;
    for (int32_t vertex = 0; vertex < std::ssize(mesh.positions); ++vertex)
        ASSERT_TRUE(mesh.WalkRing(vertex, [&](int32_t h) { EXPECT_EQ(mesh.Tail(h), vertex); })) << vertex;
    EXPECT_TRUE(IsClosedManifold(mesh.ToIndexedMesh()));
    EXPECT_EQ(EulerCharacteristic(mesh.ToIndexedMesh()), eulerCharacteristic);
}

/// Turns a circle, or what of it lies beside the axis. Its uneven steps make slivers.
IndexedMesh RoundSolid(double centreRadius, double radius, int facets = 48)
{
    std::vector<glm::dvec2> profile;
    // A torus needs the full circle, 40 steps of pi / 20, with the last stopping short of the
    // first. A sphere needs the half circle from pole to pole, and so 21 points with both ends
    // included.
    const int steps = centreRadius > 0.0 ? 40 : 21;
    for (int i = 0; i < steps; ++i)
    {
        // Every fourth point slides back almost onto the one before it: i = 5 lands at 4.05, which
        // leaves a band of 0.05 steps followed by one of 1.95.
        const double angle = glm::pi<double>() * (i % 4 == 1 ? i - 0.95 : i) / 20.0;
        const double offAxis = centreRadius + radius * std::sin(angle);
        // At the far pole sin(pi) is not quite zero in floating point, so the point is put exactly
        // on the axis.
        profile.emplace_back(offAxis < 1e-9 ? 0.0 : offAxis, -radius * std::cos(angle));
    }
    return Lathe(profile, facets);
}

/// A cube of half-side `half` as extraction gives it: unit cells, with every edge and corner cut off by half a cell.
IndexedMesh ChamferedCube(int half)
{
    // For half = 4 the flat part of a face runs from -3.5 to 3.5 in 7 cells, so the grid step is
    // exactly one unit.
    const double inner = half - 0.5;
    const int cells = 2 * half - 1;
    const auto along = [&](double u) { return (2.0 * u - 1.0) * inner; };

    TriangleSoup soup;
    for (int axis = 0; axis < 3; ++axis)
    {
        // Puts a on the given axis, b on the next and c on the one after, in cyclic order, so one
        // description serves all three axes.
        const auto point = [&](double a, double b, double c) {
            return axis == 0 ? glm::dvec3(a, b, c) : axis == 1 ? glm::dvec3(c, a, b) : glm::dvec3(b, c, a);
        };
        for (const double s : {-1.0, 1.0})
        {
            AddPatch(soup, cells, cells, [&](double u, double v) { return point(s * half, along(u), along(v)); });
            // The bevel runs from this face at v = 0, for example (4, 3.5), to the face of the
            // next axis at v = 1, (3.5, 4). Pairing each axis only with the next makes each of the
            // twelve edges once.
            for (const double t : {-1.0, 1.0})
                AddPatch(soup, cells, 1,
                         [&](double u, double v)
                         { return point(s * (half - 0.5 * v), t * (inner + 0.5 * v), along(u)); });
        }
    }
    for (int corner = 0; corner < 8; ++corner)
    {
        const glm::vec3 sign(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
        // Closes a corner with one triangle, for half = 4 (4, 3.5, 3.5), (3.5, 4, 3.5) and (3.5,
        // 3.5, 4), with the signs of that corner.
        for (int axis = 0; axis < 3; ++axis)
            soup.push_back(sign * (float(inner) + glm::mat3(0.5f)[axis]));
    }

    // The patches come out with mixed winding. The solid is convex around the origin, so a
    // negative triple product means that the triangle faces inward.
    for (size_t i = 0; i < soup.size(); i += 3)
    {
        if (glm::dot(soup[i], glm::cross(soup[i + 1], soup[i + 2])) < 0.0f)
            std::swap(soup[i + 1], soup[i + 2]);
    }
    return IndexedMesh(soup);
}

TEST(HMesh, CleanUpKeepsTheTopologyOfASphereAndATorus)
{
    for (const auto& [solid, euler] : {std::pair{RoundSolid(0.0, 8.0), 2}, {RoundSolid(10.0, 4.0), 0}})
    {
        HMesh mesh;
        Build(mesh, solid);
        ASSERT_TRUE(mesh.closed);
        CleanUp(mesh, [&] { ExpectSound(mesh, euler); });
        EXPECT_LE(mesh.triangles.size(), solid.TriangleCount() * 3 / 4); // every fourth band is slivers
        EXPECT_NEAR(Volume(mesh.ToIndexedMesh()) / Volume(solid), 1.0, 0.01);
    }
}

TEST(HMesh, RefineRestoresTheEdgesAndCornersOfAChamferedCube)
{
    const glm::mat4 tilt = glm::rotate(glm::translate(glm::mat4(1.0f), {20, 30, 40}), 0.7f, glm::vec3(1, 2, 3));
    for (const glm::mat4& placement : {glm::mat4(1.0f), tilt})
    {
        IndexedMesh cube = ChamferedCube(4);
        for (glm::vec3& position : cube.positions)
            position = placement * glm::vec4(position, 1.0f);

        HMesh mesh;
        Build(mesh, cube);
        mesh.Refine(1.0f, true);
        // With true as its second argument, Refine must add no triangles to this cube; the call
        // after it does the restoring.
        EXPECT_EQ(mesh.triangles.size(), cube.TriangleCount());
        mesh.Refine(1.0f, false);
        ExpectSound(mesh, 2);

        // A new vertex lies on two faces, or at a corner on three.
        const IndexedMesh restored = mesh.ToIndexedMesh(glm::inverse(placement));
        int corners = 0;
        // Relies on Refine appending its new vertices behind the old ones, which keep their
        // indices.
        for (size_t vertex = cube.positions.size(); vertex < restored.positions.size(); ++vertex)
        {
            const glm::ivec3 onFace =
                glm::lessThan(glm::abs(glm::abs(restored.positions[vertex]) - 4.0f), glm::vec3(1e-4f));
            EXPECT_GE(onFace.x + onFace.y + onFace.z, 2);
            corners += onFace == glm::ivec3(1);
        }
        EXPECT_EQ(corners, 8);
        // The bevels took about 11.33 off the full 512: twelve edge prisms of 0.125 * 7 make 10.5,
        // and the eight corners about 0.83.
        EXPECT_NEAR(Volume(restored), 512.0, 1e-3);
    }
}

TEST(HMesh, RefineCollapsesWhatItsMovesTurnOver)
{
    // With the vertices slid about in their faces, midpoints overtake each other along the creases.
    std::mt19937 random(5);
    IndexedMesh cube = ChamferedCube(4);
    for (glm::vec3& position : cube.positions)
    {
        for (int axis = 0; axis < 3; ++axis)
        {
            // A coordinate at 4 in size stays, which keeps the vertex in its face. The others move
            // by up to 0.45, so neighbours one unit apart may close to 0.1 but never cross.
            if (std::abs(position[axis]) < 4.0f)
                position[axis] += 0.45f * (static_cast<float>(random() % 201) / 100.0f - 1.0f);
        }
    }

    HMesh mesh, unmoved;
    Build(mesh, cube);
    Build(unmoved, cube);
    mesh.Refine(1.0f, false);
    // With a limit of 0 no new vertex may move, so nothing turns over and this count shows what
    // the other mesh had before its collapses.
    unmoved.Refine(0.0f, false);
    ExpectSound(mesh, 2);
    EXPECT_LT(mesh.triangles.size(), unmoved.triangles.size());
    EXPECT_EQ(mesh.vertexState.size(), mesh.positions.size());

    // Not every move is accepted on so rough a mesh, but nearly all that was cut off must come back.
    EXPECT_NEAR(Volume(mesh.ToIndexedMesh()), 512.0, 0.02 * (512.0 - Volume(cube)));
}

TEST(HMesh, CanDecimateWhileItIsBuilt)
{
    const IndexedMesh cube(BoxSoup({0, 0, 0}, {8, 8, 8}, 8));
    HMesh mesh;
    Build(mesh, cube, {}, 0.01);
    ExpectSound(mesh, 2);
    EXPECT_LT(mesh.triangles.size(), cube.TriangleCount() / 2);
}

TEST(HMesh, RefineLeavesVerticesThatWouldMoveTooFar)
{
    const IndexedMesh cube = ChamferedCube(4);
    HMesh mesh;
    Build(mesh, cube);
    // A bevel lies 0.5 / sqrt(2), about 0.35, from the edge it replaces. That is over the limit of
    // 0.1, so triangles are split but the volume stays.
    mesh.Refine(0.1f, false);
    EXPECT_GT(mesh.triangles.size(), cube.TriangleCount());
    EXPECT_NEAR(Volume(mesh.ToIndexedMesh()), Volume(cube), 1e-4);
}

TEST(HMesh, FlipsMendANotchInACreaseAndSharpTriangles)
{
    HMesh mesh;
    Build(mesh, IndexedMesh(BoxSoup({0, 0, 0}, {4, 4, 4}, 4)));
    int32_t crease = 0;
    // Finds the half-edge from (1, 0, 0) to (2, 0, 0), on an edge of the box. The search has no
    // end check and counts on the box having it.
    while (mesh.positions[mesh.Head(crease)] != glm::vec3(2, 0, 0) ||
           mesh.positions[mesh.Tail(crease)] != glm::vec3(1, 0, 0))
        ++crease;

    const float cost = mesh.NormalFlipCost(crease);
    ASSERT_TRUE(mesh.CanFlip(crease));
    mesh.FlipEdge(crease);
    EXPECT_NEAR(mesh.NormalFlipCost(crease), -cost, 1e-4f);
    // The flip cuts a tetrahedron of 1/6 out of the crease, which leaves about 63.83.
    EXPECT_LT(Volume(mesh.ToIndexedMesh()), 63.9);
    mesh.FlipEdgesForNormals();
    EXPECT_EQ(Volume(mesh.ToIndexedMesh()), 64.0);

    // A shear makes one diagonal of each quad long.
    for (glm::vec3& position : mesh.positions)
        position.x += 0.5f * position.y;
    const auto obtuseness = [&]
    {
        float sum = 0.0f;
        // A right triangle adds 0, an obtuse one a positive amount and an acute one a negative
        // amount, so the sign of the sum tells which kind prevails.
        for (const HMesh::Triangle& triangle : mesh.triangles)
            sum -= std::apply(HMesh::LargestAngleCosine, mesh.Corners(triangle));
        return sum;
    };
    ASSERT_GT(obtuseness(), 0.0f);
    mesh.FlipEdgesForAngles();
    EXPECT_LT(obtuseness(), 0.0f);
    // The shear keeps the volume, and so does a flip inside a flat quad; a flip across a crease
    // would show here.
    EXPECT_EQ(Volume(mesh.ToIndexedMesh()), 64.0);
    ExpectSound(mesh, 2);
}

TEST(HMesh, CleanUpDoesNotDependOnTheThreadCount)
{
    // The thread count belongs to the OpenMP runtime and outlives this test, so it is put back at
    // the end.
    const int available = omp_get_max_threads();
    std::vector<uint64_t> hashes;
    for (const int threads : {1, 12})
    {
        omp_set_num_threads(threads);
        HMesh mesh;
        Build(mesh, RoundSolid(10.0, 4.0, 128)); // large enough for every parallel loop
        CleanUp(mesh, [] {});
        hashes.push_back(mesh.ToIndexedMesh().Hash());
    }
    omp_set_num_threads(available);
    EXPECT_EQ(hashes[0], hashes[1]);
}

TEST(HMesh, SurvivesOpenAndNonManifoldInput)
{
    std::mt19937 random(3);
    const std::array<glm::vec4, 8> palette{};
    for (int damage = 1; damage <= 256; damage *= 2)
    {
        // Holes, fins, turned triangles and triangles with a repeated corner.
        IndexedMesh solid = damage % 3 == 1 ? RoundSolid(0.0, 3.0) : ChamferedCube(3);
        for (int i = 0; i < damage; ++i)
        {
            const size_t first = 3 * (random() % solid.TriangleCount());
            const uint32_t a = solid.indices[first], b = solid.indices[first + 1];
            // Adds a fin on an edge that is already in use. The next line can tear a hole or
            // repeat a corner, and the swap turns the triangle on odd steps only. The fixed seed
            // makes the damage the same on every run.
            solid.indices.insert(solid.indices.end(), {a, b, uint32_t(random() % solid.positions.size())});
            solid.indices[random() % solid.indices.size()] = a;
            std::swap(solid.indices[first], solid.indices[first + i % 2]);
        }

        HMesh mesh;
        Build(mesh, solid);
        // Such input need not become closed or manifold, so the check after each pass is only that
        // the render data has valid indices.
        CleanUp(mesh, [&] { ASSERT_TRUE(mesh.GetRenderData(false, palette, glm::mat4(1.0f)).mesh.HasValidIndices()); });
        EXPECT_FALSE(mesh.triangles.empty());
    }
}

TEST(HMesh, CancellingLeavesTheMeshAsItWas)
{
    HMesh mesh;
    Build(mesh, ChamferedCube(3));
    const uint64_t before = mesh.ToIndexedMesh().Hash();
    // Set before the passes, the flag must stop each of them before its first change; the hash
    // would show even a partial one.
    mesh.cancel = true;
    mesh.RemoveSlivers(10.0f);
    mesh.ImproveTriangles();
    mesh.Refine(1.0f, false);
    EXPECT_EQ(mesh.ToIndexedMesh().Hash(), before);
}

TEST(HMesh, CreaseVerticesDoNotBleedTheirColourIntoTheNextFace)
{
    // The top face was machined in colour 2; its rim belongs to the raw sides.
    const IndexedMesh box(BoxSoup({0, 0, 0}, {4, 4, 4}, 4));
    std::vector<uint8_t> colours;
    // The top's rims at x = 0 and y = 0 get colour 0 and those at x = 4 and y = 4 colour 2, so
    // bleeding would show both on the top and on the sides.
    for (const glm::vec3& p : box.positions)
        colours.push_back(p.z == 4.0f && p.x > 0.0f && p.y > 0.0f ? 2 : 0);

    HMesh mesh;
    Build(mesh, box, colours);
    const std::array<glm::vec4, 8> palette{glm::vec4(0, 0, 1, 1), glm::vec4(0), glm::vec4(1, 0.5f, 0, 1)};
    const glm::mat4 shift = glm::translate(glm::mat4(1.0f), {10, 0, 0});
    const HMesh::RenderData data = mesh.GetRenderData(false, palette, shift);
    std::vector<SimTriangle> exported;
    // The offset applies on top of the matrix and only to this export, which is why y is one
    // higher below while the render positions move in x alone.
    mesh.GetSimTriangles(exported, {0, 1, 0}, shift);

    ASSERT_EQ(exported.size(), box.TriangleCount());
    for (size_t t = 0; t < box.TriangleCount(); ++t)
    {
        const auto [a, b, c] = box.Corners(t);
        const glm::vec3 centre = (a + b + c) / 3.0f;
        EXPECT_EQ(data.vertices[data.mesh.indices[3 * t]].position, a + glm::vec3(10, 0, 0));
        EXPECT_EQ(exported[t].corners[1][1], b.y + 1.0f);
        if (std::abs(centre.x - centre.y) > 3.0f)
            continue; // all three corners are on creases

        const bool top = centre.z == 4.0f;
        // From the lowest byte up, the colour holds red, green and blue: (1, 0.5, 0) gives FF, 7F,
        // 00, as 127.5 is cut to 127. The top byte is not the palette's alpha, which is 1 in both
        // entries.
        EXPECT_EQ(data.instances[t].colour, top ? 0x7F007FFFu : 0x00FF0000u) << t;
        EXPECT_EQ(data.instances[t].normal == 0xBFF7FDFFu, top);
        EXPECT_EQ(exported[t].flags[2], top ? 2 : 0);
    }
}

TEST(HMesh, AnOpenMeshIsReportedAndNotExported)
{
    HMesh mesh;
    Build(mesh, IndexedMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {0, 1, 2, 2, 1, 3}));
    EXPECT_FALSE(mesh.closed);
    // A half-edge has the number of the corner it ends at: 2 runs from vertex 1 to 2 and 4 from 2
    // to 1, so they are twins across the diagonal.
    EXPECT_EQ(mesh.halfEdges[2].twin, 4);

    // Starts with one element, so the test also shows that a refused export clears what the list
    // held.
    std::vector<SimTriangle> exported(1);
    mesh.GetSimTriangles(exported, glm::vec3(0.0f), glm::mat4(1.0f));
    EXPECT_TRUE(exported.empty());

    const ErrorArray errors = TakeErrors();
    ASSERT_EQ(errors.count, 1u);
    EXPECT_EQ(errors.items[0].line, 1838u);
    EXPECT_TRUE(errors.items[0].message == std::u16string(u"Half-edge has invalid twin half-edge index"));
    DestroyErrors(errors);
}

} // namespace
