/*
 * Checks stocks and part fields against shapes whose exact answer is known. The rig tests set a
 * stock, let it settle, extract its surface and compare that with an analytic distance, a volume
 * or another stock's cube words. The plain tests feed hand-made five-word cube records straight to
 * the decoder. The last two build a part's distance field over repeated calls and read the results
 * back from a vertex buffer.
 */
#include "Ostrel/stock/BuildGPUModel.h"
#include "Ostrel/stock/EngineAdapters.h"
#include "Ostrel/stock/GPUTriDexel.h"
#include "Ostrel/stock/field/CubeExtractor.h"
#include "Ostrel/stock/field/FieldKernels.h"
#include "Ostrel/stock/field/PartField.h"
#include "Quarrix/Source/compare/PartDeviation.h"
#include "tests/stock/CutRig.h"
#include "tests/support/PartMesh.h"
#include "tests/support/Solids.h"

#include <glm/gtc/matrix_transform.hpp>

#include <numeric>
#include <random>
#include <set>

namespace Testing
{
namespace
{

using namespace Ostrel;

constexpr double kTolerance = CutRig::kCell / 32;
const glm::mat4 kAskew = glm::rotate(glm::mat4(1.0f), 0.7f, {1, 2, 3});

class StockField : public GLTest
{
protected:
    /// The stock that the rig has been given, once it is created.
    Surface Created()
    {
        // Extracting comes after settling, since a stock just set may still need work. The closed
        // check does not stop the test, so the caller's own checks run as well.
        rig.Settle();
        Surface surface = rig.Extract();
        EXPECT_TRUE(surface.IsClosed());
        return surface;
    }

    CutRig rig{glm::vec3(-16), glm::vec3(16)};
};

// The point is taken back into the solid's frame by the inverse placement, which keeps distances
// true as long as the placement does not scale. The inverse is captured by value because the
// returned function outlives the arguments.
SignedDistance Placed(const glm::mat4& placement, SignedDistance solid)
{
    return [=, inverse = glm::inverse(glm::dmat4(placement))](glm::dvec3 point)
    { return solid(inverse * glm::dvec4(point, 1)); };
}

std::shared_ptr<const GPUModel> ModelOf(const TriangleSoup& soup)
{
    return std::make_shared<GPUModel>(BuildGPUModel(IndexedMesh(soup)));
}

TriangleSoup Joined(TriangleSoup a, const TriangleSoup& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Reversing the list turns round the winding of the cavity's triangles, so that the inner shell
// bounds a void and not a second solid. The numbers must match those of kHollowBox, the same solid
// as a distance.
TriangleSoup HollowBox()
{
    TriangleSoup cavity = BoxSoup({-5, -3, -2}, {4, 5, 3});
    std::ranges::reverse(cavity);
    return Joined(BoxSoup({-10, -8, -6}, {10, 8, 6}, 5), cavity);
}

const SignedDistance kHollowBox =
    Difference(BoxDistance({-10, -8, -6}, {10, 8, 6}), BoxDistance({-5, -3, -2}, {4, 5, 3}));

TEST(TriangleTable, EveryCaseClosesAgainstItsNeighbours)
{
    // Noise holds every case, and nearly every pair of them that can share a face.
    constexpr uint32_t kCells = 40;
    constexpr glm::uvec3 kCorners[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                       {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    std::mt19937 random(1);
    // Points with an index of 0 or 40 stay outside, so the random solid ends within the grid and
    // its surface can close.
    bool inside[kCells + 1][kCells + 1][kCells + 1] = {};
    for (uint32_t x = 1; x < kCells; ++x)
        for (uint32_t y = 1; y < kCells; ++y)
            for (uint32_t z = 1; z < kCells; ++z)
                inside[x][y][z] = random() & 1;

    std::vector<uint32_t> words;
    std::set<uint32_t> cases;
    for (uint32_t cell = 0; cell < kCells * kCells * kCells; ++cell)
    {
        uint32_t corners = 0;
        for (int k = 0; k < 8; ++k)
        {
            // The cell number runs fastest along z: cell 1641 is 1 * 1600 + 1 * 40 + 1, hence (1,
            // 1, 1).
            const glm::uvec3 at =
                glm::uvec3(cell / kCells / kCells, cell / kCells % kCells, cell % kCells) + kCorners[k];
            // A corner has four bits with the inside flag lowest; the colour bits above it stay 0
            // here. Two values for each of eight corners make the 256 cases counted below.
            corners |= uint32_t{inside[at.x][at.y][at.z]} << 4 * k;
        }
        cases.insert(corners);
        // Five words a cell: twelve edge bytes, equal throughout so that cells sharing an edge put
        // its point in the same place, then the corners, then the cell number.
        words.insert(words.end(), {0x40404040, 0x40404040, 0x40404040, corners, cell});
    }

    const Surface surface{DecodeCubeTriangles(glm::uvec3(kCells), words)};
    EXPECT_EQ(cases.size(), 256u);
    EXPECT_TRUE(surface.IsClosed());
    EXPECT_GT(surface.Volume(), 0.0);
    EXPECT_NEAR(CubeVolume(glm::uvec3(kCells), words), surface.Volume(), 1e-9 * surface.Volume())
        << "the volume without the triangles";
}

TEST(CubeRecords, DecodeAsTheirLayoutSays)
{
    // Corner 0 of cell (1, 2, 3) is outside; the corners 1, 3 and 4 have the colours 2, 3 and 4.
    const uint32_t words[] = {127 | 95 << 8 | 0 << 16, 0, 0, 0x11197150, (1 * 5 + 2) * 6 + 3};
    const CubeTriangles triangles = DecodeCubeTriangles({4, 5, 6}, words);
    // The corners lie on the edges 0, 8 and 3 in the order of the table's row, which faces the corner outside.
    const std::vector<glm::vec3> corners{{1 + 0.5f / 128, 2, 3}, {1, 2, 3 + 127.5f / 128}, {1, 2 + 32.5f / 128, 3}};
    EXPECT_EQ(triangles.positions, corners);
    const glm::vec3 normal = glm::cross(corners[1] - corners[0], corners[2] - corners[0]);
    EXPECT_TRUE(glm::all(glm::lessThan(normal, glm::vec3(0.0f)))) << "towards corner 0";
    // The cell's number is 45 and it has an id for each axis: 3 * 45 = 135 for the edge along x,
    // 136 along y, 137 along z.
    EXPECT_EQ(triangles.edgeIds, (std::vector<uint32_t>{135, 137, 136}));
    // A vertex takes the colour of the inside corner of its edge, here corners 1, 4 and 3.
    EXPECT_EQ(triangles.colors, (std::vector<uint8_t>{2, 4, 3}));
}

TEST(CubeRecords, ACancelledDecodeGivesNothing)
{
    // Enough cells, each with one corner inside, for the decode to run on several threads.
    const glm::uvec3 cells(64, 64, 32);
    std::vector<uint32_t> words;
    for (uint32_t cell = 0; cell < cells.x * cells.y * cells.z; ++cell)
        words.insert(words.end(), {0x40404040, 0x40404040, 0x40404040, 1, cell});

    std::atomic<bool> cancel = false;
    // Each record holds one triangle, so 131,072 records give 393,216 positions. A flag that is
    // not set must not change the result.
    EXPECT_EQ(DecodeCubeTriangles(cells, words, 0, &cancel).positions.size(), 3 * words.size() / 5);
    cancel = true;
    const CubeTriangles cancelled = DecodeCubeTriangles(cells, words, 0, &cancel);
    EXPECT_TRUE(cancelled.positions.empty() && cancelled.edgeIds.empty() && cancelled.colors.empty());
}

TEST_F(StockField, PrefixSumOfAnyLength)
{
    for (const uint32_t count : {1u, 2u, 256u, 257u, 70001u})
    {
        std::vector<uint32_t> sizes(count);
        std::ranges::generate(sizes, std::minstd_rand(count));
        Qrx::SSBO sums;
        const uint32_t total = RunPrefixSum(Qrx::SSBO(sizes), sums, count);
        // The scan overwrites the sizes, so it has to come after their upload. Sizes come close to
        // 2^31 and long sums wrap, but modulo 2^32 on both sides, so they stay comparable.
        std::inclusive_scan(sizes.begin(), sizes.end(), sizes.begin());
        EXPECT_EQ(sums.GetData(), sizes);
        EXPECT_EQ(total, sizes.back());
    }
}

TEST_F(StockField, KernelsRunBeyondTheLimitOnWorkGroups)
{
    // At 256 items a work group this takes 65,537 groups, more than the 65,535 per axis that
    // OpenGL guarantees.
    constexpr uint32_t kCount = 65536 * 256 + 3;
    const Qrx::SSBO ones(4 * kCount, 1u);
    const Qrx::SSBO copy(4 * kCount, 0u);
    RunKernel(ProgramCache::GetComputeProgram("prefixSum.comp").Set("SizesCount", kCount).Set("Iteration", 0u), kCount,
              {&ones, &copy});
    // The copy started as zeros, so an item that no dispatch reached would lower the count.
    EXPECT_EQ(std::ranges::count(copy.GetData(), 1u), kCount);
}

TEST_F(StockField, BoxesBarsAndTubesInAnyPlacement)
{
    for (const glm::mat4& placement : {glm::mat4(1.0f), kAskew})
    {
        rig.record.SetBoxStock({-10, -8, -6}, {10, 8, 6}, placement);
        EXPECT_LT(Created().LargestError(Placed(placement, BoxDistance({-10, -8, -6}, {10, 8, 6}))), kTolerance);

        for (const double bore : {0.0, 5.0})
        {
            rig.record.SetCylinderStock({0, 0, -9}, {0, 0, 9}, 10, static_cast<float>(bore), placement);
            const auto tube = [&](glm::dvec3 p) {
                return PolygonDistance({{bore, -9}, {10, -9}, {10, 9}, {bore, 9}}, {std::hypot(p.x, p.y), p.z});
            };
            const Surface surface = Created();
            EXPECT_LT(surface.LargestError(Placed(placement, tube)), kTolerance);
            EXPECT_NEAR(surface.Volume() / (glm::pi<double>() * (100 - bore * bore) * 18), 1.0, 0.01);
        }
    }
}

TEST_F(StockField, MeshKeepsItsCavityAndIsCut)
{
    // With the whole margin, lines run through the mesh's edges and corners, and points lie on its faces.
    for (const auto& [placement, margin] : {std::pair(kAskew, 1.3f), std::pair(glm::mat4(1.0f), 2.0f)})
    {
        rig.SetGrid(glm::vec3(-16), glm::vec3(16), glm::vec3(margin));
        rig.record.SetMeshStock(ModelOf(HollowBox()), placement);
        const Surface surface = Created();
        EXPECT_LT(surface.LargestError(Placed(placement, kHollowBox)), kTolerance);
        EXPECT_NEAR(surface.Volume() / (20 * 16 * 12 - 9 * 8 * 5), 1.0, 0.01);
        const auto initial = rig.CubeWords();

        // The ball goes from outside the box through its wall and stops in the cavity, so the cut
        // joins the outer surface with the inner one.
        const std::vector<Element> path{StartAt({-15, 0.2f, 0.1f}), MoveTo({0, 1, 0.1f})};
        rig.SetJob(BallMill(3, 20), path);
        rig.CutAll();
        EXPECT_LT(
            rig.Extract().LargestError(Difference(Placed(placement, kHollowBox), SweepDistance(BallMill(3, 20), path))),
            kTolerance);
        // Going back to the start must restore the uncut stock word for word, not merely within
        // the tolerance.
        rig.CutTo(0, 0.0f);
        EXPECT_EQ(rig.CubeWords(), initial);
    }
}

TEST_F(StockField, FaultyMeshesStillGiveTheirSolid)
{
    TriangleSoup holed = BoxSoup({-10, -8, -6}, {10, 8, 6}, 5);
    holed.erase(holed.begin() + 72, holed.begin() + 78);
    // The boxes share the slab from x = -2 to 3. Counting it twice would give 4800 instead of
    // 3840, a quarter too much.
    const TriangleSoup overlapping = Joined(BoxSoup({-10, -8, -6}, {3, 8, 6}), BoxSoup({-2, -8, -6}, {10, 8, 6}));
    for (const TriangleSoup& soup : {holed, overlapping})
    {
        rig.record.SetMeshStock(ModelOf(soup), glm::mat4(1.0f));
        EXPECT_NEAR(Created().Volume() / (20 * 16 * 12), 1.0, 0.01);
    }
}

TEST_F(StockField, GridInsideTheStockIsClosedAtItsBorder)
{
    // The grid lies within the wall from x = 4 to 10, where the stock has no surface of its own,
    // so the surface has to be closed at the grid's border.
    rig.SetGrid({5, -4, -4}, {8, 4, 4}, glm::vec3(1.0f));
    rig.record.SetMeshStock(ModelOf(HollowBox()), glm::mat4(1.0f));
    rig.Settle();
    const auto ofMesh = rig.CubeWords();
    rig.record.SetCylinderStock({0, 0, -20}, {0, 0, 20}, 20, 0, glm::mat4(1.0f));
    EXPECT_NEAR(Created().Volume(), 4 * 9 * 9, 15);
    // Mesh and cylinder both fill the whole grid, so their words must be equal.
    EXPECT_EQ(rig.CubeWords(), ofMesh);
}

TEST_F(StockField, DexelsGiveTheSameStockBack)
{
    rig.record.SetMeshStock(ModelOf(HollowBox()), kAskew);
    const Surface original = Created();
    const glm::uvec3 counts = rig.record.Field().pointCounts;
    DexelSegments dexels = CubeExtractor().BuildDexelSegments(rig.record.Field());
    // One offset for each grid line along the three axes, plus the end of the last. For 3 by 4 by
    // 5 points that is 12 + 35 + 1 = 48.
    ASSERT_EQ(dexels.offsets.size(), counts.x * counts.y + (counts.x + counts.y) * counts.z + 1);

    rig.record.SetTriDexelStock(std::make_shared<GPUTriDexel>(dexels.offsets, dexels.segments, counts, CutRig::kCell),
                                {});
    EXPECT_EQ(Created().positions, original.positions);
}

TEST_F(StockField, SameStockAgainChangesNothing)
{
    rig.Settle();
    rig.SetGrid(glm::vec3(-16), glm::vec3(16));
    // Grid and box equal what the rig already has, so nothing is redone and no second Settle is
    // needed. Moving one corner of the grid by a unit is enough to unsettle it.
    rig.record.SetBoxStock(glm::vec3(-16), glm::vec3(16), glm::mat4(1.0f));
    EXPECT_TRUE(rig.record.IsSettled());
    rig.SetGrid(glm::vec3(-17), glm::vec3(16));
    EXPECT_FALSE(rig.record.IsSettled());
}

TEST_F(StockField, PartFieldGivesSignedDistancesEverywhere)
{
    // A ring with a sharp groove and a sharp ridge, of triangles far smaller than a cell in one direction.
    const std::vector<glm::dvec2> profile{{3, -6}, {12, -6}, {6, -4}, {12, -2}, {7, 6}, {3, 6}};
    const auto ring = [&](glm::dvec3 p) { return PolygonDistance(profile, {std::hypot(p.x, p.y), p.z}); };
    const std::pair<std::shared_ptr<const GPUModel>, SignedDistance> parts[] = {
        {ModelOf(HollowBox()), kHollowBox}, {std::make_shared<GPUModel>(BuildGPUModel(Lathe(profile, 400))), ring}};

    std::mt19937 random(2);
    std::uniform_real_distribution<float> coordinate(-15, 15);
    std::vector<glm::vec4> vertices(5000);
    for (glm::vec4& vertex : vertices)
        vertex = {coordinate(random), coordinate(random), coordinate(random), 0};
    const Qrx::SSBO buffer(vertices);

    for (const auto& [model, solid] : parts)
    {
        rig.record.SetTargetPart(model, kAskew, StockSimulation::Clock::now());
        // The field appears when its last pass is done. In the second round this also shows that a
        // new part drops the finished field of the one before.
        EXPECT_EQ(rig.record.GetPartField(), nullptr);
        while (!rig.record.ComputePartField())
            ;
        rig.record.GetPartField()->WriteSignedDistances(buffer.Name(), 5000, sizeof(glm::vec4));

        double largest = 0;
        // The result is in cells and is scaled to model units here. With 400 facets round, a ring
        // of radius 12 lies up to 12 * (1 - cos(pi / 400)), about 0.0004, inside the round shape,
        // which the limit below has room for.
        for (const glm::vec4& vertex : buffer.GetData<glm::vec4>())
            largest = std::max(largest, std::abs(vertex.w * CutRig::kCell - Placed(kAskew, solid)(glm::vec3(vertex))));
        EXPECT_LT(largest, 0.005);
    }
}

TEST_F(StockField, TheStockGridAndTheEngineTakeTheBruteForceDistanceFromOnePartField)
{
    // A ring with a sharp groove, of triangles far smaller than a cell around it: between its flanks the nearest
    // triangle is easily missed.
    const std::vector<glm::dvec2> profile{{3, -6}, {12, -6}, {6, -4}, {12, -2}, {7, 6}, {3, 6}};
    const IndexedMesh mesh = Lathe(profile, 400);
    const auto model = std::make_shared<GPUModel>(BuildGPUModel(mesh));
    // Serves for the sign alone; the size of the expected distance comes from the triangles, as
    // the round shape differs slightly from its facets.
    const SignedDistance ring = Placed(kAskew,
                                       [&](glm::dvec3 p) {
                                           return PolygonDistance(profile, {std::hypot(p.x, p.y), p.z});
                                       });

    // Within the part's box, which the engine's field covers; the stock grid covers it too.
    glm::vec3 low(FLT_MAX), high(-FLT_MAX);
    for (const glm::vec3& position : mesh.positions)
    {
        low = glm::min(low, glm::vec3(kAskew * glm::vec4(position, 1.0f)));
        high = glm::max(high, glm::vec3(kAskew * glm::vec4(position, 1.0f)));
    }
    std::mt19937 random(5);
    std::uniform_real_distribution<float> unit;
    std::vector<glm::vec4> points(1500);
    for (glm::vec4& point : points)
        point = glm::vec4(low + glm::vec3(unit(random), unit(random), unit(random)) * (high - low), 0.0f);

    // On the stock grid, in cells, built a few passes a frame.
    const Qrx::SSBO onGrid(points);
    rig.record.SetTargetPart(model, kAskew, StockSimulation::Clock::now());
    while (!rig.record.ComputePartField())
        ;
    rig.record.GetPartField()->WriteSignedDistances(onGrid.Name(), 1500, sizeof(glm::vec4));

    // In the engine, in model units, on a grid over the part; a search radius of almost nothing leaves every point
    // to the field.
    Qrx::SSBO inEngine(points);
    const Qrx::GpuMesh part(Qrx::PlacedMesh(MakeMeshView(*model), kAskew));
    Qrx::PartDistanceField field;
    ASSERT_TRUE(Qrx::ComputePartDeviation(inEngine, 1e-4f, part, field));
    ASSERT_TRUE(field.IsValid());

    const std::vector<glm::vec4> gridValues = onGrid.GetData<glm::vec4>(), engineValues = inEngine.GetData<glm::vec4>();
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        const glm::dvec3 p = glm::vec3(points[i]);
        double least = DBL_MAX;
        for (std::size_t t = 0; t < mesh.TriangleCount(); ++t)
        {
            const auto corner = [&](std::size_t k)
            { return glm::dvec3(glm::dmat4(kAskew) * glm::dvec4(mesh.positions[mesh.indices[3 * t + k]], 1.0)); };
            least = std::min(least, DistanceToTriangle(p, corner(0), corner(1), corner(2)));
        }
        const double expected = ring(p) < 0.0 ? -least : least;
        // ASSERT ends the test at the first wrong point, so that one fault does not report up to
        // 1500 of them.
        ASSERT_NEAR(gridValues[i].w * CutRig::kCell, expected, 1e-4) << "on the stock grid at " << i;
        ASSERT_NEAR(engineValues[i].w, expected, 1e-4) << "in the engine at " << i;
    }
}

} // namespace
} // namespace Testing
