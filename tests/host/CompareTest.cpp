// The deviations of the exact stock model from the workpiece, as a host reads them with the refined mesh.

#include "tests/support/StockScene.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <array>
#include <span>

namespace Testing
{
namespace
{

using Path = std::vector<glm::dvec3>;
using Outline = std::vector<glm::dvec2>;

constexpr glm::vec3 kStockMin{-30.0f, -12.0f, -12.0f};
constexpr glm::vec3 kStockMax{30.0f, 12.0f, 0.0f};
/// The part is narrower than the stock, so that the stock's sides stand 2 beyond it, farther than the search for
/// nearby triangles reaches.
constexpr double kPartWidth = 10.0;
constexpr float kTolerance = 0.5f;

/// A prism along y from -kPartWidth to kPartWidth over a counter-clockwise outline in the x-z plane, with its end caps
/// fanned from the outline's first point.
std::vector<SimTriangle> Prism(const Outline& outline)
{
    std::vector<SimTriangle> triangles;
    const auto corner = [](glm::dvec2 p, double y) { return glm::vec3(p.x, y, p.y); };
    const auto add = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c)
    {
        SimTriangle& triangle = triangles.emplace_back();
        for (int axis = 0; axis < 3; ++axis)
        {
            triangle.corners[0][axis] = a[axis];
            triangle.corners[1][axis] = b[axis];
            triangle.corners[2][axis] = c[axis];
        }
    };
    for (size_t i = 0; i < outline.size(); ++i)
    {
        const glm::dvec2 a = outline[i], b = outline[(i + 1) % outline.size()];
        add(corner(a, -kPartWidth), corner(a, kPartWidth), corner(b, kPartWidth));
        add(corner(a, -kPartWidth), corner(b, kPartWidth), corner(b, -kPartWidth));
        if (i > 0 && i + 1 < outline.size())
        {
            add(corner(outline[0], -kPartWidth), corner(a, -kPartWidth), corner(b, -kPartWidth));
            add(corner(outline[0], kPartWidth), corner(b, kPartWidth), corner(a, kPartWidth));
        }
    }
    return triangles;
}

/// The signed distance from the prism, positive outside: to its nearest side, cap or their edges.
double DistanceToPrism(const Outline& outline, const glm::dvec3& p)
{
    double outlineDistance = INFINITY;
    bool inOutline = false;
    const glm::dvec2 q{p.x, p.z};
    for (size_t i = 0; i < outline.size(); ++i)
    {
        const glm::dvec2 a = outline[i], b = outline[(i + 1) % outline.size()];
        const double along = std::clamp(glm::dot(q - a, b - a) / glm::dot(b - a, b - a), 0.0, 1.0);
        outlineDistance = std::min(outlineDistance, glm::distance(q, a + along * (b - a)));
        if ((a.y > q.y) != (b.y > q.y) && q.x < a.x + (q.y - a.y) / (b.y - a.y) * (b.x - a.x))
            inOutline = !inOutline;
    }
    const double acrossOutline = inOutline ? -outlineDistance : outlineDistance;
    const double acrossWidth = std::abs(p.y) - kPartWidth;
    if (acrossOutline > 0.0 && acrossWidth > 0.0)
        return std::hypot(acrossOutline, acrossWidth);
    return std::max(acrossOutline, acrossWidth);
}

/// A scene that builds the exact model on request and compares it with a workpiece.
struct CompareScene : StockScene
{
    explicit CompareScene(const std::vector<SimTriangle>& triangles)
        : StockScene((OSV_Hint(Hint::ToolAxisIsDirection, true), Placement::Hidden), 640, 480)
    {
        OSV_Hint(Hint::ToolAxisIsDirection, false);
        OSV_SetStockRemovalSettings(view, {.gridSurfaceOnly = true});
        SetPart(triangles);
        const StockCompareSettings compare{.enabled = true, .tolerance = kTolerance};
        OSV_SetStockCompare(view, &compare);
    }

    /// Sets the workpiece, or replaces it.
    void SetPart(const std::vector<SimTriangle>& triangles)
    {
        GeometryRecord part{.kind = GeometryKind::Workpiece, .triangles = triangles.data()};
        part.triangleCount = static_cast<int32_t>(triangles.size());
        std::u16string_view(u"part").copy(part.id, 36);
        part.hidden = GeometryVisibility::Hidden;
        EXPECT_EQ(OSV_CreateGeometries(view, {&part, 1}, false), 0);
    }

    /// The refined mesh's corners with their deviations in millimetres.
    std::vector<std::pair<glm::dvec3, double>> Deviations()
    {
        OSV_RunMeshRefinement(view);
        EXPECT_EQ(events.WaitFor(ListenerCode::StockMeshFinished), 100);
        EXPECT_EQ(events.WaitFor(ListenerCode::CompareValuesReady), 100);
        const StockMeshResult mesh = OSV_GetRefinedMesh(view, nullptr);
        std::vector<std::pair<glm::dvec3, double>> corners;
        if (!mesh.values)
            return corners;
        for (uint32_t corner = 0; corner < 3 * mesh.count; ++corner)
        {
            const auto [x, y, z] = mesh.triangles[corner / 3].corners[corner % 3];
            // 0 and 1 are the ends of the band, offset - tolerance and offset + tolerance.
            corners.emplace_back(glm::dvec3(x, y, z), (mesh.values[corner] - 0.5) * 2.0 * kTolerance);
        }
        return corners;
    }
};

/// A box whose faces are divided into `divisions` x `divisions` squares, each of two triangles wound outward.
std::vector<SimTriangle> DividedBox(const glm::dvec3& min, const glm::dvec3& max, int divisions)
{
    std::vector<SimTriangle> triangles;
    const auto add = [&](const std::array<glm::dvec3, 3>& corners)
    {
        SimTriangle& triangle = triangles.emplace_back();
        for (int k = 0; k < 3; ++k)
            for (int axis = 0; axis < 3; ++axis)
                triangle.corners[k][axis] = static_cast<float>(corners[k][axis]);
    };
    for (int axis = 0; axis < 3; ++axis)
    {
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (const bool high : {false, true})
        {
            for (int i = 0; i < divisions; ++i)
                for (int j = 0; j < divisions; ++j)
                {
                    // The square's corners in the face's own axes, counter-clockwise seen from outside.
                    std::array<glm::dvec3, 4> square;
                    for (int k = 0; k < 4; ++k)
                    {
                        const int di = (k == 1 || k == 2) ? 1 : 0, dj = k >= 2 ? 1 : 0;
                        glm::dvec3& p = square[high ? k : 3 - k];
                        p[axis] = high ? max[axis] : min[axis];
                        p[u] = min[u] + (max[u] - min[u]) * (i + di) / divisions;
                        p[v] = min[v] + (max[v] - min[v]) * (j + dj) / divisions;
                    }
                    add({square[0], square[1], square[2]});
                    add({square[0], square[2], square[3]});
                }
        }
    }
    return triangles;
}

/// Facing passes of a flat mill of radius 5 along y, at x from `from` to `to`, at height z.
void Face(ToolpathBuilder& path, double from, double to, double z)
{
    int pass = 0;
    for (double x = from; x < to + 5.0; x += 9.0, ++pass)
    {
        const double start = pass % 2 ? 20.0 : -20.0;
        path.Feed({x, start, z}).Feed({x, -start, z});
    }
}

TEST(Compare, ExcessAndGougeReadRightOnABoxAndBesideAConcaveEdge)
{
    // The box: its top at -5, faced to 0.3 above it, with a slot 0.2 below it.
    const Outline box{{-30, -12}, {30, -12}, {30, -5}, {-30, -5}};
    ToolpathBuilder boxPath;
    boxPath.Axis({0, 0, 1}).Tool("T1", {-38, -20, 5}).Feed({-38, -20, -4.7});
    Face(boxPath, -38.0, 38.0, -4.7);
    boxPath.Jump({-10, 0, 5}).Feed({-10, 0, -5.2}).Feed({10, 0, -5.2});

    // A step: a riser over the left half of the box, so that the part has a concave edge along x = 0, z = -5. The
    // stock keeps 0.3 over both levels and along the riser's wall, and a slot beside the wall goes 0.2 too deep.
    const Outline step{{-30, -12}, {30, -12}, {30, -5}, {0, -5}, {0, -2}, {-30, -2}};
    ToolpathBuilder stepPath;
    stepPath.Axis({0, 0, 1}).Tool("T1", {-38, -20, 5}).Feed({-38, -20, -1.7});
    Face(stepPath, -38.0, 38.0, -1.7);
    stepPath.Jump({5.3, -20, 5}).Feed({5.3, -20, -4.7});
    Face(stepPath, 5.3, 38.0, -4.7);
    stepPath.Jump({5.3, 0, 5}).Feed({5.3, 0, -5.2}).Feed({12, 0, -5.2});

    for (const auto& [name, outline, path] : {std::tuple{"box", box, boxPath}, std::tuple{"step", step, stepPath}})
    {
        SCOPED_TRACE(name);
        CompareScene scene(Prism(outline));
        scene.Set(HostTools{FlatMill(5, 30)});
        scene.Set(path);
        scene.Set(BoxStock(kStockMin, kStockMax));
        scene.CutTo(1.0);

        for (const int run : {1, 2})
        {
            SCOPED_TRACE(run);
            const auto corners = scene.Deviations();
            ASSERT_FALSE(corners.empty());
            int excess = 0, gouge = 0, beside = 0, far = 0;
            for (const auto& [p, deviation] : corners)
            {
                const double expected = DistanceToPrism(outline, p);
                ASSERT_NEAR(deviation, expected, 0.005) << "at " << p.x << ", " << p.y << ", " << p.z;
                excess += std::abs(expected - 0.3) < 0.01;
                gouge += std::abs(expected + 0.2) < 0.01;
                beside += std::abs(p.x - 5.3) < 5.5 && std::abs(expected + 0.2) < 0.01;
                far += expected > 1.9;
            }
            EXPECT_GT(excess, 100);
            EXPECT_GT(gouge, 20);
            EXPECT_GT(far, 100) << "the sides of the stock, measured through the part's distance field";
            if (std::string_view(name) == "step")
            {
                EXPECT_GT(beside, 20);
            }
        }
    }
}

TEST(Compare, ThePartSetLastIsTheOneCompared)
{
    const Outline box{{-30, -12}, {30, -12}, {30, -5}, {-30, -5}};
    ToolpathBuilder path;
    path.Axis({0, 0, 1}).Tool("T1", {-38, -20, 5}).Feed({-38, -20, -4.7});
    Face(path, -38.0, 38.0, -4.7);
    CompareScene scene(Prism(box));
    scene.Set(HostTools{FlatMill(5, 30)});
    scene.Set(path);
    scene.Set(BoxStock(kStockMin, kStockMax));
    scene.CutTo(1.0);

    // A part 1 higher, of so many triangles that it is still being prepared when the first part comes back.
    scene.SetPart(DividedBox({-30, -kPartWidth, -12}, {30, kPartWidth, -4}, 200));
    scene.RunFrame();
    scene.SetPart(Prism(box));

    const auto corners = scene.Deviations();
    ASSERT_FALSE(corners.empty());
    for (const auto& [p, deviation] : corners)
        ASSERT_NEAR(deviation, DistanceToPrism(box, p), 0.005) << "at " << p.x << ", " << p.y << ", " << p.z;
}

TEST(Compare, ATurnedStockIsComparedToo)
{
    // A bar of radius 20 turned down to 15 over its top 30, against a box inside it.
    const glm::vec3 partMin{-10, -10, -50}, partMax{10, 10, -10};
    CompareScene scene(BoxTriangles(partMin, partMax));
    scene.Set(HostTools{RectangularInsert(12, 3)});
    ToolpathBuilder path;
    path.Flags(MoveFlag::Turning).Tool("T1", {15, 0, 2}).Feed({15, 0, -30});
    scene.Set(path);
    scene.Set(BarStock(20, -50, 0));
    scene.CutTo(1.0);
    ASSERT_FALSE(OSV_Question(scene.view, Question::NotTurning));

    const auto corners = scene.Deviations();
    ASSERT_FALSE(corners.empty());
    int turned = 0;
    for (const auto& [p, deviation] : corners)
    {
        ASSERT_NEAR(deviation, DistanceToBox(p, partMin, partMax), 0.005) << "at " << p.x << ", " << p.y << ", " << p.z;
        turned += std::abs(std::hypot(p.x, p.y) - 15.0) < 0.01 && p.z > -29.0;
    }
    EXPECT_GT(turned, 100);
}

} // namespace
} // namespace Testing
