/*
 * Builds assemblies from host tools and measures the meshes that come out: whether they are
 * closed, their volume, their normals and their bounds. Expected volumes come from formulas for
 * the ideal solid, with the circle replaced by the regular polygon that the mesh really has.
 * Further tests cover the reduced geometry for collisions, meshes that the host supplies in place
 * of a profile, and mesh files, which are written byte by byte into a temporary folder and read
 * back.
 */
#include "Ostrel/tools/ToolAssembly.h"
#include "Ostrel/tools/ToolMeshFile.h"
#include "Ostrel/tools/mesh/DisplayVertices.h"
#include "Quarrix/Source/math/PackedNormal.h"
#include "tests/support/TempFolder.h"
#include "tests/tools/ProfileChecks.h"

#include <map>
#include <numbers>

using namespace Testing;

namespace
{

using std::numbers::pi;

/// The area of a regular polygon in the unit circle.
double RingArea(int sides)
{
    return sides / 2.0 * std::sin(2 * pi / sides);
}

// Adds the signed volumes of the tetrahedra between the origin and each triangle. The sum is the
// volume only for a closed mesh, and it is positive only if the triangles face outwards, so
// comparing it also checks the winding.
double Volume(const IndexedMesh& mesh)
{
    double sum = 0;
    for (size_t t = 0; t < mesh.TriangleCount(); ++t)
    {
        const auto [a, b, c] = mesh.Corners(t);
        sum += glm::dot(glm::dvec3(a), glm::cross(glm::dvec3(b), glm::dvec3(c)));
    }
    return sum / 6;
}

/// Whether every edge is run as often one way as the other.
bool IsClosed(const IndexedMesh& mesh)
{
    // Edges are keyed by vertex index with the smaller one first. Two vertices at one place but
    // with different indices would therefore count as a gap.
    std::map<std::pair<uint32_t, uint32_t>, int> balance;
    for (size_t corner = 0; corner < mesh.indices.size(); ++corner)
    {
        const uint32_t from = mesh.indices[corner];
        // The next corner within the same triangle: after corner 5 comes 3, not 6.
        const uint32_t to = mesh.indices[corner - corner % 3 + (corner + 1) % 3];
        balance[std::minmax(from, to)] += from < to ? 1 : -1;
    }
    return std::ranges::all_of(balance, [](const auto& edge) { return edge.second == 0; });
}

/// The cosine of the widest angle between a vertex's normal and its triangle's.
float WorstNormal(const std::vector<DisplayVertex>& vertices)
{
    float worst = 1;
    for (size_t corner = 0; corner < vertices.size(); ++corner)
    {
        const DisplayVertex* t = &vertices[corner - corner % 3];
        const glm::vec3 face = glm::cross(t[1].position - t[0].position, t[2].position - t[0].position);
        // A triangle without area has no direction to compare with, and normalizing it would
        // divide by zero.
        if (glm::length(face) > 1e-5f)
            worst = std::min(worst, glm::dot(glm::normalize(face), Qrx::UnpackNormal(vertices[corner].normal)));
    }
    return worst;
}

HostTool EllipticTool(const EllipticFace& face, Profile outline = Lines({{0, 0}, {8, 0}, {8, 6}, {0, 6}}))
{
    HostToolSection section;
    section.kind = SectionKind::Elliptic;
    section.ellipticFace = face;
    return HostTool().With(section, outline);
}

ToolAssembly Assemble(HostTool& tool, double precision = 0.02)
{
    return ToolAssembly(tool.Entry(), nullptr, kDefaultMountOrientation, precision);
}

// Joins the raw bytes of the values without padding. The type of each argument sets its width, so
// 0.f writes four bytes where 0.0 would write eight. At least one value is needed.
template <typename... Values>
std::string Bytes(const Values&... values)
{
    return (std::string(reinterpret_cast<const char*>(&values), sizeof(values)) + ...);
}

} // namespace

TEST(ToolMesh, SolidsAreClosedAndHaveTheirVolume)
{
    // At the precision 0.02 the revolved solids have 42 sides, so ring takes the place of pi in
    // their volumes.
    const double ring = RingArea(42);
    const struct
    {
        const char* name;
        HostTool tool;
        double volume;
        double tolerance; ///< Relative: rounding alone, or what chords lose of a curve.
    } cases[] = {
        {"cylinder", FlatMill(5, 20), ring * 25 * 20, 1e-6},
        {"cone", ConeMill(3, 2, 12), ring * 9 * (10 + 2.0 / 3), 1e-6},
        {"T-slot", TSlotMill(8, 3, 2, 23), ring * (64 * 3 + 4 * 20), 1e-6},
        {"clockwise", ProfileMill(Lines({{0, 20}, {5, 20}, {5, 0}, {0, 0}})), ring * 25 * 20, 1e-6},
        {"slanted axis", ProfileMill(Lines({{0, 0}, {4, 3}, {-2, 11}, {-6, 8}})), ring * 25 * 10, 1e-6},
        {"axis off the origin", ProfileMill(Lines({{-9, 0}, {-4, 0}, {-4, 20}, {-9, 20}})), ring * 25 * 20, 1e-6},
        {"axis beside a profile that bulges towards the origin", ProfileMill(Lines({{10, 0}, {5, 25}, {10, 50}})),
         ring * 2 * 25 * 25 / 3, 1e-6},
        {"ring", ProfileMill(Lines({{2, 0}, {4, 0}, {4, 1}, {2, 1}, {2, 0}})), ring * (16 - 4), 1e-6},
        {"sphere", ProfileMill({Line(0, 0), Arc(0, 6, 0, 3)}), ring * 4 / 3 * 27, 0.003},
        {"corner rounder", ProfileMill({Line(0, 0), ClockwiseArc(3, 3, 3, 0), Line(0, 3)}),
         ring * 27 * (5.0 / 3 - pi / 2), 0.02},
        {"notched insert", Insert(Lines({{0, 0}, {6, 0}, {6, 2}, {2, 2}, {2, 5}, {0, 5}, {0, 0}}), 4), 18 * 4, 1e-6},
        {"elliptic along x", EllipticTool({0, 8, 3, 0, 1}), pi / 2 * 4 * 3 * 6, 0.02},
        {"elliptic along y, facing down", EllipticTool({0, 6, -1, 2, 0}), pi / 2 * 3 * 3 * 8, 0.02},
        {"elliptic triangle", EllipticTool({0, 8, 3, 0, 1}, Lines({{0, 0}, {8, 0}, {0, 6}})), pi / 2 * 4 * 3 * 3, 0.02},
    };
    // Copies each case, because Assemble takes a tool that it may change and the cases are const.
    for (auto [name, tool, volume, tolerance] : cases)
    {
        SCOPED_TRACE(name);
        const ToolAssembly assembly = Assemble(tool);
        EXPECT_TRUE(IsClosed(assembly.ToolMesh().indexedMesh));
        EXPECT_NEAR(Volume(assembly.ToolMesh().indexedMesh) / volume, 1, tolerance);
        EXPECT_GT(WorstNormal(assembly.ToolGroup().vertices), 0.95f);
    }
}

TEST(ToolMesh, AnAbsurdEllipticFaceTakesBoundedWork)
{
    // The number of chords follows from the size and the precision, so a huge or undefined height
    // must not be allowed to set it.
    for (const double height : {1e30, double{INFINITY}, double{NAN}})
    {
        HostTool tool = EllipticTool({0, 8, height, 0, 1});
        EXPECT_LT(Assemble(tool).ToolGroup().vertices.size(), 200'000u);
    }
}

TEST(ToolMesh, CollisionGeometryShrinksOnlyTheCutter)
{
    HostTool tool = FlatMill(5, 20).WithHolder(15, 50);
    tool.Section(1).radialInset = 1;
    const ToolAssembly assembly = Assemble(tool, 0.5);
    const ToolCollisionGeometry& geometry = assembly.CollisionGeometry();

    ASSERT_EQ(geometry.partMeshes.size(), 2u);
    // The cutter loses the precision of 0.5 on each side: radius 4.5 and height 20 - 1 = 19. The
    // holder keeps its height of 30 and loses only its own inset, from 15 to 14.
    EXPECT_NEAR(Volume(geometry.partMeshes[0]), RingArea(18) * 4.5 * 4.5 * 19, 0.01);
    EXPECT_NEAR(Volume(geometry.partMeshes[1]), RingArea(18) * 14 * 14 * 30, 0.01);
    EXPECT_EQ(geometry.partPoints.at(1).size(), 2u * 18 + 2);
    // Three rings of 18 and two end points on the axis. The cutter's upper ring lies inside the
    // hull and is left out.
    EXPECT_EQ(geometry.hullRing.size(), 3u * 18 + 2);
    EXPECT_FLOAT_EQ(assembly.WholeToolMesh().boundsMin.z, 0.5);
    EXPECT_FLOAT_EQ(assembly.WholeToolMesh().boundsMax.z, 50);

    HostTool insert = RectangularInsert(4, 10);
    const ToolAssembly turning = Assemble(insert, 0.5);
    EXPECT_TRUE(turning.CollisionGeometry().hullRing.empty());
    EXPECT_TRUE(Near(turning.WholeToolMesh().boundsMin, {0.5, 0, 0.5}));
    EXPECT_TRUE(Near(turning.WholeToolMesh().boundsMax, {3.5, 0, 9.5}));
}

TEST(ToolMesh, AHostMeshReplacesTheHolderAndCentresTheGaugePoint)
{
    // A pyramid whose square base lies at the gauge height, 3 beside the profile plane.
    const HostMeshVertex vertices[] = {{{-1, 0.5, 25}}, {{1, 0.5, 25}}, {{1, 2.5, 25}}, {{-1, 2.5, 25}}, {{0, 0, 10}}};
    // Six triangles and a stray index. The stray one makes no triangle and is ignored, although 99
    // is out of range.
    uint32_t indices[] = {0, 1, 2, 0, 2, 3, 1, 0, 4, 2, 1, 4, 3, 2, 4, 0, 3, 4, 99};
    const HostPartMesh mesh{
        .vertices = vertices, .vertexCount = 5, .indices = indices, .indexCount = 19, .flatNormals = 1, .scale = 2};
    HostTool tool = FlatMill(5, 20).WithHolder(15, 50);
    tool.Section(1).mesh = &mesh;

    const ToolAssembly assembly = Assemble(tool);
    ASSERT_EQ(assembly.HolderGroup().vertices.size(), 18u);
    EXPECT_GT(WorstNormal(assembly.HolderGroup().vertices), 0.99f);
    EXPECT_EQ(GetPartClass(assembly.HolderGroup().vertices[0]), PartClass::Holder);
    EXPECT_FALSE(assembly.ToolGroup().fromHostMeshes);
    // The scale of 2 takes the base to height 50 and the middle of its y range, 1.5, to 3.
    EXPECT_TRUE(Near(assembly.Record().gaugeOffset, {0, 3, 50}));

    // The vertices are numbered 0 to 4, so a 5 inside a triangle makes the mesh unusable and the
    // holder is built from its profile again.
    indices[7] = 5;
    const ToolAssembly broken = Assemble(tool);
    EXPECT_FALSE(broken.HolderGroup().fromHostMeshes);
    EXPECT_NEAR(Volume(broken.HolderMesh().indexedMesh), RingArea(42) * 15 * 15 * 30, 0.1);
}

TEST(ToolMeshFile, ReadsBothKindsAndRefusesCorruptFiles)
{
    const TempFolder folder;
    const auto load = [&](const char* name, const std::string& bytes) {
        return LoadToolMeshFile(folder.Write(name, bytes).u16string(), {0, 1, 0}, 2, 10, {0, 0, 1});
    };
    const auto vertex = [](float x, float y) { return Bytes(x, y, 0.f, 0.f, 0.f, 1.f, 1.f, 0.f, 0.f, 0.7f); };
    const std::string vertices = Bytes(3u) + vertex(0, 0) + vertex(1, 0) + vertex(0, 1);

    // Two triangles, counted as triangles and not as indices. The first one starts at vertex 1, so
    // (1, 0, 0), scaled by 10 and moved by (0, 0, 1), comes first.
    const std::vector<DisplayVertex> indexed = load("a.ToolData", vertices + Bytes(2u, 1u, 2u, 0u, 0u, 1u, 2u));
    ASSERT_EQ(indexed.size(), 6u);
    EXPECT_EQ(indexed[0].position, glm::vec3(10, 0, 1));
    EXPECT_EQ(indexed[0].normal, 511u | 511u << 10 | 1023u << 20);
    EXPECT_EQ(indexed[0].colour, 0x0000FFu);
    EXPECT_EQ(indexed[0].value, 0.7f);
    EXPECT_EQ(load("b.ToolData", vertices + Bytes(0u)).size(), 3u);
    // Pins how values outside the range are packed. A colour of 0.999 gives 254.7, which is cut to
    // 0xFE and not rounded up.
    const std::string odd = Bytes(0.f, 0.f, 0.f, -2.f, 0.f, 0.f, -0.5f, 0.999f, 1.f, 0.f);
    const DisplayVertex packed = load("odd.ToolData", Bytes(3u) + odd + odd + odd + Bytes(0u)).at(0);
    EXPECT_EQ(packed.normal, 1023u | 511u << 10 | 511u << 20) << "below zero is the top value";
    EXPECT_EQ(packed.colour, 0xFFFEFFu);

    // A binary STL: a header of 80 bytes, the count, then a normal, three corners and two spare
    // bytes. The columns of the identity matrix serve as corners.
    const std::vector<DisplayVertex> stl =
        load("c.tooldata", std::string(80, ' ') + Bytes(1u, glm::vec3(0), glm::mat3(1), uint16_t{}));
    ASSERT_EQ(stl.size(), 3u);
    EXPECT_EQ(stl[2].position, glm::vec3(0, 0, 11));
    EXPECT_EQ(stl[2].colour, 0x00FF00u);

    // In turn: nothing at all, no triangle count, a vertex count and a triangle count far beyond
    // the data, and an index of 3 where only 0 to 2 exist.
    for (const std::string& corrupt : {std::string(), vertices, Bytes(~0u) + vertices,
                                       vertices + Bytes(~0u, 0u, 1u, 2u), vertices + Bytes(1u, 0u, 1u, 3u)})
        EXPECT_TRUE(load("d.ToolData", corrupt).empty());
    EXPECT_TRUE(LoadToolMesh("no such file.stl", {}, 1).empty());
}
