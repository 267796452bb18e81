// Cutters whose profiles or outlines are as long as a tool holds, or whose lines cost a kernel more loop iterations
// than an invocation may run: each is cut as it sweeps, whether the kernels take a line whole or the host splits it,
// or it is refused with an error before anything is shown as cut.

#include "tests/support/StockScene.h"

#include <glm/gtc/constants.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace Testing
{
namespace
{

constexpr glm::vec3 kBlockMin{-15.0f, -10.0f, -10.0f};
constexpr glm::vec3 kBlockMax{15.0f, 10.0f, 0.0f};
constexpr float kBarRadius = 12.0f;
constexpr float kBarBottom = -30.0f;

/// Triangular teeth between radius 3.5 and 4 over a height of 16, above a neck that may bend in: the tool keeps 2n + 2
/// of its points for n teeth, and one more for a bent neck.
HostTool ThreadMill(int teeth, bool bentNeck = false)
{
    std::vector<ProfileSegment> profile{Line(0, 0), Line(3.5f, 0)};
    const float pitch = 16.0f / static_cast<float>(teeth);
    for (int tooth = 0; tooth < teeth; ++tooth)
        profile.insert(profile.end(),
                       {Line(4, pitch * (static_cast<float>(tooth) + 0.5f)), Line(3.5f, pitch * (tooth + 1.0f))});
    profile.push_back(Line(2, 17));
    if (bentNeck)
        profile.push_back(Line(1.8f, 18.5f));
    profile.insert(profile.end(), {Line(2, 20), Line(0, 20)});
    return ProfileMill(profile);
}

/// Teeth that reach up and out, then hook back in and down before the next begins, so that the profile's heights do
/// not only rise.
HostTool HookedMill(int teeth)
{
    std::vector<ProfileSegment> profile{Line(0, 0), Line(3.5f, 0)};
    const float pitch = 16.0f / static_cast<float>(teeth);
    for (int tooth = 0; tooth < teeth; ++tooth)
    {
        const float base = pitch * static_cast<float>(tooth);
        profile.insert(profile.end(),
                       {Line(4, base + 0.8f * pitch), Line(3.7f, base + 0.6f * pitch), Line(3.5f, base + pitch)});
    }
    profile.insert(profile.end(), {Line(2, 17), Line(2, 20), Line(0, 20)});
    return ProfileMill(profile);
}

/// An 8 x 9 block with V-notches 0.5 deep across its lower edge, extruded from -2 to 2.
HostTool Comb(int notches)
{
    std::vector<ProfileSegment> outline{Line(-4, 0)};
    const float width = 8.0f / static_cast<float>(notches);
    for (int notch = 0; notch < notches; ++notch)
        outline.insert(outline.end(), {Line(-4 + width * (notch + 0.5f), 0.5f), Line(-4 + width * (notch + 1.0f), 0)});
    outline.insert(outline.end(), {Line(4, 9), Line(-4, 9), Line(-4, 0)});
    return HostTool().WithExtruded(ToolPart::Cutter, outline, -2, 2);
}

struct Pose
{
    glm::dvec3 tip;
    glm::dvec3 axis;
};

/// A plunge, then one move on which the axis turns from `from` to `to`; or the same move in `pieces` feeds, each
/// ending where the whole move is at that fraction of it.
ToolpathBuilder TurningMove(const Pose& from, const Pose& to, int pieces = 1)
{
    ToolpathBuilder path;
    path.Axis(from.axis).Tool("T1", from.tip + glm::dvec3(0, 0, 12)).Feed(from.tip);
    for (int piece = 1; piece <= pieces; ++piece)
    {
        const double t = static_cast<double>(piece) / pieces;
        path.Axis(glm::normalize(glm::mix(from.axis, to.axis, t))).Feed(glm::mix(from.tip, to.tip, t));
    }
    return path;
}

glm::dvec3 Tilted(double degrees)
{
    const double angle = glm::radians(degrees);
    return {std::sin(angle), 0.0, std::cos(angle)};
}

double SurfaceArea(const ReturnedMesh& mesh)
{
    double area = 0.0;
    for (const auto& [a, b, c] : mesh.triangles)
        area += 0.5 * glm::length(glm::cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]));
    return area;
}

struct Cut
{
    double removed = 0.0; ///< From the grid's surface.
    double area = 0.0;
    double cell = 0.0;
    std::vector<std::string> errors;
};

/// Cuts the stock with one tool along the path, through the grid alone.
Cut CutGrid(const HostTool& tool, const ToolpathBuilder& path, const HostStockDefinition& stock)
{
    OSV_Hint(Hint::ToolAxisIsDirection, true);
    StockScene scene;
    OSV_Hint(Hint::ToolAxisIsDirection, false);
    OSV_SetStockRemovalSettings(scene.view, {.gridSurfaceOnly = true});
    scene.Set(HostTools{tool});
    scene.Set(path);
    scene.Set(stock);
    scene.CutTo(0.0);
    const double uncut = scene.Surface().Volume();
    scene.CutTo(1.0);
    const ReturnedMesh surface = scene.Surface();
    EXPECT_TRUE(surface.IsClosed());
    return {uncut - surface.Volume(), SurfaceArea(surface), scene.CellSize(), TakeErrorMessages()};
}

/// Grid lines that meet each tooth cost a kernel several times the loop iterations of a plain cutter.
constexpr int32_t kSmallBudget = 8000;

/// Measuring a point against the sweep of such a tool costs the projection about as many, and the several that an
/// invocation takes together more.
constexpr int32_t kSmallProjectionBudget = 16000;

/// Less than thousands of points deep in the sweep of such a tool cost the projection, each on its own, but more than
/// each of the searches of the move by which the depth of one is found: at 4,000 some of those run out.
constexpr int32_t kPieceOfASearchBudget = 7000;

/// The loop budget of every view, for the life of one test.
struct LoopBudget
{
    explicit LoopBudget(int32_t budget) { OSV_SetInt(nullptr, "LoopBudget", budget); }
    ~LoopBudget() { OSV_SetInt(nullptr, "LoopBudget", 0); }
};

const Pose kStart{{-9, -4, -4}, {0, 0, 1}};
const Pose kEnd{{8, 3, -5}, {0, 0, 1}};

/// Every grid vertex lies within 1/32 of a cell of the surface that the tool sweeps, so two cuts of one sweep may
/// differ by the surface's area times a sixteenth of a cell: pieces of a move meet in seams that the field cannot join
/// within a cell, as the whole move's sweeps do.
void ExpectSameCut(const Cut& cut, const Cut& reference)
{
    EXPECT_THAT(cut.errors, testing::IsEmpty());
    EXPECT_GT(reference.removed, 10.0);
    EXPECT_NEAR(cut.removed, reference.removed, reference.area * reference.cell / 16);
}

TEST(LongCutters, WorkThatRunsOutOfASmallLoopBudgetIsSplitAndCutsAsTheFullBudgetDoes)
{
    const struct
    {
        const char* name;
        HostTool tool;
        ToolpathBuilder path;
    } cases[] = {
        {"rising teeth on a turning axis", ThreadMill(40),
         TurningMove({kStart.tip, Tilted(-15)}, {kEnd.tip, Tilted(15)})},
        {"a comb on a turning axis", Comb(20), TurningMove({kStart.tip, Tilted(-15)}, {kEnd.tip, Tilted(15)})},
        {"hooked teeth on a turning axis", HookedMill(40),
         TurningMove({kStart.tip, Tilted(-15)}, {kEnd.tip, Tilted(15)})},
    };
    for (const auto& [name, tool, path] : cases)
    {
        SCOPED_TRACE(name);
        const Cut whole = CutGrid(tool, path, BoxStock(kBlockMin, kBlockMax));
        const LoopBudget loops(kSmallBudget);
        ExpectSameCut(CutGrid(tool, path, BoxStock(kBlockMin, kBlockMax)), whole);
    }
}

TEST(LongCutters, AToolThatNoSplitBringsWithinTheBudgetIsRefusedBeforeAnythingIsShownCut)
{
    // On a short move, so that the many dispatches of the finest splits are quick.
    const LoopBudget loops(1);
    const Cut cut = CutGrid(ThreadMill(40), TurningMove(kStart, {kStart.tip + glm::dvec3(1, 0, 0), kStart.axis}),
                            BoxStock(kBlockMin, kBlockMax));
    EXPECT_THAT(cut.errors, testing::ElementsAre(testing::HasSubstr("left out of the cut")));
    EXPECT_NEAR(cut.removed, 0.0, 1e-6);
}

TEST(LongCutters, AHostsCutWithAToolThatNoSplitBringsWithinTheBudgetLeavesTheStockAsCutWithoutIt)
{
    // A toolpath's slot and a host's slot of a plain mill stay; the thread mill's moves across both are refused.
    HostTool mill = FlatMill(5, 30);
    HostTool threadMill = ThreadMill(40);
    ToolpathBuilder path;
    path.Tool("T1", {-12, 5, 5}).Feed({-12, 5, -4}).Feed({12, 5, -4});
    const CutSegment slot{.start = {-12, -5, -3}, .end = {12, -5, -3}};
    const CutSegment across{.start = {-9, -4, -4}, .end = {-8, -4, -4}};
    const auto cut = [&](bool refused)
    {
        StockScene scene;
        scene.Set(HostTools{mill});
        scene.Set(path);
        scene.Set(BoxStock(kBlockMin, kBlockMax));
        scene.CutTo(1.0);
        const LoopBudget loops(1);
        EXPECT_EQ(OSV_CutStock(scene.view, {&slot, 1}, &mill.Entry()), 0);
        if (refused)
        {
            EXPECT_EQ(OSV_CutStock(scene.view, {&across, 1}, &threadMill.Entry()), -1);
        }
        return std::pair(scene.Surface(), TakeErrorMessages());
    };
    const auto [without, withoutErrors] = cut(false);
    const auto [stock, errors] = cut(true);
    EXPECT_THAT(withoutErrors, testing::IsEmpty());
    EXPECT_THAT(errors, testing::ElementsAre(testing::HasSubstr("left out of the cut")));
    EXPECT_GT((kBlockMax - kBlockMin).x * (kBlockMax - kBlockMin).y * (kBlockMax - kBlockMin).z - without.Volume(),
              2 * 24 * 5 * 3.0);
    EXPECT_TRUE(stock.HasSameGeometry(without));
    EXPECT_NEAR(stock.Volume(), without.Volume(), 1e-6 * without.Volume());
    EXPECT_NEAR(SurfaceArea(stock), SurfaceArea(without), 1e-6 * SurfaceArea(without));
}

TEST(LongCutters, TheExactModelOfWorkThatRunsOutOfASmallLoopBudgetIsThatOfTheFullBudget)
{
    // Points measured against the sweep of the comb cost the projection more loop iterations than a small budget
    // grants the four candidates that one invocation takes together: they are measured again, one at a time, to the
    // same surface. The toothed profile's kernel takes one candidate an invocation, which the budget still pays for;
    // at a budget that no point deep in its sweep gets by with, the search of each is taken up again where it ran out,
    // as often as it takes. The grid is cut with the full budget, so that nothing but the measurement may tell the two
    // models apart.
    const struct
    {
        const char* name;
        HostTool tool;
        std::vector<int32_t> budgets;
    } cases[] = {
        {"an extruded outline that turns both ways", Comb(20), {kSmallProjectionBudget}},
        {"a revolved profile of teeth", ThreadMill(40), {kSmallProjectionBudget, kPieceOfASearchBudget}},
    };
    const auto modelOf = [](const HostTool& tool, int32_t budget)
    {
        StockScene scene;
        scene.Set(HostTools{tool});
        scene.Set(TurningMove(kStart, kEnd));
        scene.Set(BoxStock(kBlockMin, kBlockMax));
        scene.CutTo(1.0);
        const ReturnedMesh grid = scene.Surface();
        const LoopBudget loops(budget);
        return std::tuple(grid, scene.Refined(), TakeErrorMessages());
    };
    for (const auto& [name, tool, budgets] : cases)
    {
        SCOPED_TRACE(name);
        const auto [wholeGrid, whole, wholeErrors] = modelOf(tool, 0);
        EXPECT_THAT(wholeErrors, testing::IsEmpty());
        EXPECT_GT(whole.vertices.size(), 1000u);
        for (const int32_t budget : budgets)
        {
            SCOPED_TRACE(testing::Message() << "a budget of " << budget);
            const auto [splitGrid, split, splitErrors] = modelOf(tool, budget);
            EXPECT_TRUE(splitGrid.HasSameGeometry(wholeGrid));
            EXPECT_THAT(splitErrors, testing::IsEmpty());
            EXPECT_TRUE(split.HasSameGeometry(whole));
        }
    }
}

TEST(LongCutters, PointsThatNoSplitMeasuresWithinTheBudgetAreNotMovedAndSaySo)
{
    StockScene scene;
    scene.Set(HostTools{Comb(20)});
    scene.Set(TurningMove(kStart, kEnd));
    scene.Set(BoxStock(kBlockMin, kBlockMax));
    scene.CutTo(1.0);
    const ReturnedMesh grid = scene.Surface();
    const LoopBudget loops(1);
    const ReturnedMesh model = scene.Refined();
    // Each round of the model measures the sweep again, and the error names it once.
    EXPECT_THAT(TakeErrorMessages(),
                testing::ElementsAre(testing::HasSubstr("sweep of element 1 is left where the grid puts it")));
    // Where nothing was measured, the model keeps the grid's vertices rather than moving them anywhere else.
    EXPECT_NEAR(model.Volume(), grid.Volume(), 1e-3 * grid.Volume());
}

/// What a cutter removes on one move whose axis turns, and on the same move in fifty pieces.
void ExpectCutAsInFiftyPieces(const HostTool& tool, const Pose& from, const Pose& to)
{
    const Cut pieces = CutGrid(tool, TurningMove(from, to, 50), BoxStock(kBlockMin, kBlockMax));
    ExpectSameCut(CutGrid(tool, TurningMove(from, to), BoxStock(kBlockMin, kBlockMax)), pieces);
}

TEST(LongCutters, AMillOfHundredSixtyHookedTeethCutsOnAMoveWhoseAxisTurnsAsInFiftyPieces)
{
    ExpectCutAsInFiftyPieces(HookedMill(160), {kStart.tip, Tilted(-17.5)}, {kEnd.tip, Tilted(17.5)});
}

/// Along the bar at radius 10, with the tool's axis along the spindle.
ToolpathBuilder AlongTheBar()
{
    ToolpathBuilder path;
    path.Flags(MoveFlag::Turning).Axis({0, 0, 1}).Tool("T1", {14, 0, 3}).Feed({14, 0, -12}).Feed({11, 0, -20});
    return path;
}

TEST(LongCutters, AThreadMillWhoseMirroredProfileFillsTheToolTurnsABarAndOnePastItIsRefused)
{
    const auto removedBy = [](const HostTool& tool)
    {
        StockScene scene;
        scene.Set(HostTools{tool});
        scene.Set(AlongTheBar());
        scene.Set(BarStock(kBarRadius, kBarBottom, 0));
        scene.CutTo(0.0);
        const double uncut = scene.Surface().Volume();
        const double uncutModel = scene.Refined().Volume();
        scene.CutTo(1.0);
        const glm::dvec2 removed(uncut - scene.Surface().Volume(), uncutModel - scene.Refined().Volume());
        return std::pair(removed, TakeErrorMessages());
    };
    // Mirrored, the 509 points that 253 teeth and a bent neck keep fill the 1,020 entries of a profile exactly; the
    // 510 of 254 teeth do not fit.
    const auto [teeth, teethErrors] = removedBy(ThreadMill(253));
    const auto [full, fullErrors] = removedBy(ThreadMill(253, true));
    const auto [past, pastErrors] = removedBy(ThreadMill(254));
    EXPECT_GT(teeth.x, 1000.0);
    EXPECT_NEAR(full.x, teeth.x, 1e-3 * teeth.x);
    EXPECT_NEAR(full.y, teeth.y, 1e-3 * teeth.y);
    EXPECT_THAT(teethErrors, testing::IsEmpty());
    EXPECT_THAT(fullErrors, testing::IsEmpty());
    EXPECT_EQ(past, glm::dvec2(0.0));
    EXPECT_THAT(pastErrors, testing::Contains(testing::HasSubstr("more segments than a tool can hold")));
}

} // namespace
} // namespace Testing
