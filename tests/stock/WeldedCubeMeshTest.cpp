#include "Ostrel/stock/field/WeldedCubeMesh.h"
#include "Ostrel/host/ErrorList.h"
#include "Ostrel/stock/BuildGPUModel.h"
#include "Ostrel/stock/field/CubeExtractor.h"
#include "tests/stock/CutRig.h"
#include "tests/support/Solids.h"

#include <glm/gtc/matrix_transform.hpp>

#include <map>
#include <numeric>
#include <set>
#include <tuple>

namespace Testing
{
namespace
{

using namespace Ostrel;

class WeldedCubeMeshTest : public GLTest
{
protected:
    /// The triangles of the records decoded one by one on the CPU, the records taken strip by strip of the mesh's
    /// width in x, row by row along y in a strip, then by x and by z.
    static CubeTriangles DecodeInStrips(glm::uvec3 cellCounts, std::span<const std::uint32_t> words)
    {
        const auto cellOf = [&](std::size_t record) { return words[kWordsPerCube * record + kWordsPerCube - 1]; };
        const auto key = [&](std::size_t record)
        {
            const std::uint32_t cell = cellOf(record);
            const std::uint32_t x = cell / (cellCounts.y * cellCounts.z);
            const std::uint32_t y = cell / cellCounts.z % cellCounts.y;
            return std::tuple(x / WeldedCubeMesh::kStripWidth, y, x % WeldedCubeMesh::kStripWidth, cell % cellCounts.z);
        };
        std::vector<std::size_t> order(words.size() / kWordsPerCube);
        std::iota(order.begin(), order.end(), 0);
        std::ranges::sort(order, {}, key);

        CubeTriangles triangles;
        for (const std::size_t record : order)
        {
            const CubeTriangles cube =
                DecodeCubeTriangles(cellCounts, words.subspan(kWordsPerCube * record, kWordsPerCube));
            triangles.positions.insert(triangles.positions.end(), cube.positions.begin(), cube.positions.end());
            triangles.edgeIds.insert(triangles.edgeIds.end(), cube.edgeIds.begin(), cube.edgeIds.end());
            triangles.colors.insert(triangles.colors.end(), cube.colors.begin(), cube.colors.end());
        }
        return triangles;
    }

    /// Compares the mesh of the rig's records with the triangles that the records decode into on the CPU: the same
    /// triangles and corners, in strips, with one vertex for each grid edge, closed, with their own face normals, and
    /// with a copy of its last corner for each triangle that carries the triangle's normal.
    void ExpectWeldedDecode(const std::string& name)
    {
        CubeExtractor cubes;
        ASSERT_TRUE(cubes.ExtractCubes(rig.record.Field(), true));
        const glm::uvec3 cellCounts = rig.record.Field().CellCounts();
        WeldedCubeMesh mesh;
        mesh.Build(cubes, cellCounts);

        const std::vector<std::uint32_t> words = cubes.ReadBack();
        const CubeTriangles decoded = DecodeInStrips(cellCounts, words);
        // The grid spans several strips, so that the order is not that of the cells.
        ASSERT_NE(decoded.positions, DecodeCubeTriangles(cellCounts, words).positions) << name;
        const std::size_t triangles = decoded.positions.size() / 3;
        ASSERT_GT(triangles, 1000u) << name;
        ASSERT_EQ(mesh.TriangleCount(), triangles) << name;
        const std::size_t firstOwnVertex = WeldedCubeMesh::kSlotsPerCube * words.size() / kWordsPerCube;
        const auto vertices = mesh.Vertices().GetData<WeldedCubeMesh::Vertex>();
        const auto indices = mesh.Indices().GetData<std::uint32_t>();
        const auto normals = mesh.FaceNormals().GetData<glm::vec3>();
        ASSERT_GE(vertices.size(), firstOwnVertex + triangles);
        ASSERT_GE(indices.size(), 3 * triangles);
        ASSERT_GE(normals.size(), firstOwnVertex + triangles);

        std::map<std::uint32_t, std::set<std::uint8_t>> colorsOfEdge;
        for (std::size_t corner = 0; corner < decoded.positions.size(); ++corner)
            colorsOfEdge[decoded.edgeIds[corner]].insert(decoded.colors[corner]);

        // The first two corners of a triangle name the welded vertices, one for each edge and the other way round.
        std::map<std::uint32_t, std::uint32_t> vertexOfEdge;
        std::map<std::uint32_t, std::uint32_t> edgeOfVertex;
        const auto isWelded = [&](std::size_t corner, std::uint32_t index)
        {
            const std::uint32_t edge = decoded.edgeIds[corner];
            return index < firstOwnVertex && vertexOfEdge.try_emplace(edge, index).first->second == index &&
                   edgeOfVertex.try_emplace(index, edge).first->second == edge;
        };
        std::map<std::pair<std::uint32_t, std::uint32_t>, int> sides;
        int faults = 0;
        for (std::size_t t = 0; t < triangles && faults < 10; ++t)
        {
            for (int k = 0; k < 3; ++k)
            {
                const std::size_t corner = 3 * t + k;
                const std::uint32_t index = indices[corner];
                ASSERT_LT(index, vertices.size()) << name;
                const WeldedCubeMesh::Vertex& vertex = vertices[index];
                const bool named = k < 2 ? isWelded(corner, index) : index == firstOwnVertex + t;
                if (!named || vertex.position != decoded.positions[corner] ||
                    !colorsOfEdge[decoded.edgeIds[corner]].contains(static_cast<std::uint8_t>(vertex.color)))
                {
                    ADD_FAILURE() << name << ": corner " << k << " of triangle " << t << " is vertex " << index;
                    ++faults;
                }
                ++sides[{decoded.edgeIds[corner], decoded.edgeIds[3 * t + (k + 1) % 3]}];
            }

            const glm::vec3 a = decoded.positions[3 * t], b = decoded.positions[3 * t + 1],
                            c = decoded.positions[3 * t + 2];
            const glm::vec3 area = glm::cross(b - a, c - a);
            if (glm::length(area) > 1e-3f && glm::dot(glm::normalize(area), normals[firstOwnVertex + t]) < 0.999f)
            {
                ADD_FAILURE() << name << ": the normal of triangle " << t << " is not its own";
                ++faults;
            }
        }

        // A triangle's own vertex is the welded one of its edge, colour and all.
        for (std::size_t t = 0; t < triangles && faults < 10; ++t)
        {
            const auto welded = vertexOfEdge.find(decoded.edgeIds[3 * t + 2]);
            const WeldedCubeMesh::Vertex& own = vertices[firstOwnVertex + t];
            if (welded != vertexOfEdge.end() &&
                (own.position != vertices[welded->second].position || own.color != vertices[welded->second].color))
            {
                ADD_FAILURE() << name << ": the last corner of triangle " << t << " is not its welded vertex";
                ++faults;
            }
        }
        for (const auto& [side, count] : sides)
        {
            const auto reverse = sides.find({side.second, side.first});
            if (count != 1 || reverse == sides.end() || reverse->second != 1)
            {
                ADD_FAILURE() << name << ": the side from edge " << side.first << " to " << side.second
                              << " is not shared with one triangle the other way round";
                break;
            }
        }
    }

    CutRig rig{glm::vec3(-16), glm::vec3(16)};
};

TEST_F(WeldedCubeMeshTest, IsTheDecodedSurfaceWeldedAtItsGridEdges)
{
    // A cut block, whose cuts and faces carry different colours, and a skewed box with a cavity.
    rig.SetJob(BallMill(3, 20), {StartAt({-20, -5, 20}), MoveTo({-20, -5, 10}), MoveTo({20, 6, 9}), MoveTo({5, 20, 12}),
                                 MoveTo({5, 20, 30})});
    rig.CutAll();
    ExpectWeldedDecode("cut block");

    TriangleSoup cavity = BoxSoup({-5, -3, -2}, {4, 5, 3});
    std::ranges::reverse(cavity);
    TriangleSoup hollow = BoxSoup({-10, -8, -6}, {10, 8, 6}, 5);
    hollow.insert(hollow.end(), cavity.begin(), cavity.end());
    rig.record.SetMeshStock(std::make_shared<GPUModel>(BuildGPUModel(IndexedMesh(hollow))),
                            glm::rotate(glm::mat4(1.0f), 0.7f, {1, 2, 3}));
    rig.Settle();
    ExpectWeldedDecode("skewed hollow box");
}

// A kernel loses what lies beyond the largest storage block of the device, so such a mesh would have holes.
TEST_F(WeldedCubeMeshTest, AMeshLargerThanAStorageBlockIsNotBuiltAndThatIsSaidOnce)
{
    rig.SetJob(BallMill(3, 20),
               {StartAt({-20, -5, 20}), MoveTo({-20, -5, 10}), MoveTo({20, 6, 9}), MoveTo({20, 6, 30})});
    rig.CutAll();
    CubeExtractor cubes;
    ASSERT_TRUE(cubes.ExtractCubes(rig.record.Field(), true));
    const glm::uvec3 cellCounts = rig.record.Field().CellCounts();
    WeldedCubeMesh mesh;
    mesh.Build(cubes, cellCounts);
    const std::uint32_t triangles = mesh.TriangleCount();
    ASSERT_GT(triangles, 1000u);
    const std::uint64_t need = WeldedCubeMesh::LargestBlock(cubes.WordCount() / kWordsPerCube, triangles);
    ASSERT_EQ(mesh.Vertices().Capacity(), need) << "the vertices are the largest block";
    DestroyErrors(TakeErrors());

    const auto errorCount = []
    {
        const ErrorArray errors = TakeErrors();
        const std::uint32_t count = errors.count;
        DestroyErrors(errors);
        return count;
    };
    for (int build = 0; build < 2; ++build)
    {
        mesh.Build(cubes, cellCounts, need - 1);
        EXPECT_EQ(mesh.TriangleCount(), 0u);
        mesh.Draw();
    }
    EXPECT_EQ(errorCount(), 1u);
    mesh.Build(cubes, cellCounts, need);
    EXPECT_EQ(mesh.TriangleCount(), triangles);
    EXPECT_EQ(errorCount(), 0u);
}

TEST_F(WeldedCubeMeshTest, AnEmptyExtractionHasNoTriangles)
{
    CubeExtractor cubes;
    WeldedCubeMesh mesh;
    mesh.Build(cubes, glm::uvec3(4));
    EXPECT_EQ(mesh.TriangleCount(), 0u);
    mesh.Draw();
}

} // namespace
} // namespace Testing
