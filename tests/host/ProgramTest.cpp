// A program as a CAM system writes one: several tools, arcs in every plane, a helix, tilted tools, operations; played,
// rewound and handed over again while the stock is being cut.

#include "tests/support/FixtureMachines.h"
#include "tests/support/StockScene.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <numbers>

namespace Testing
{
namespace
{

constexpr glm::vec3 kBlockMin{-40.0f, -30.0f, -20.0f};
constexpr glm::vec3 kBlockMax{40.0f, 30.0f, 0.0f};
constexpr double kBlockVolume = 80.0 * 60.0 * 20.0;

HostStockDefinition Block()
{
    HostStockDefinition stock = BoxStock(kBlockMin, kBlockMax);
    stock.enhance = false;
    return stock;
}

HostTools ProgramTools()
{
    return HostTools{FlatMill(4, 30), BallMill(3, 30).Id("T2").Number(2), BullNoseMill(3, 1, 30).Id("T3").Number(3),
                     FlatMill(2, 30).Id("T4").Number(4)};
}

/// An arc move, or the same arc in chords of a quarter degree, which a view cuts as ordinary feeds. The sense is the
/// right-hand rule about the axis for a counter-clockwise arc.
struct ArcWriter
{
    void operator()(ToolpathBuilder& path, const glm::dvec3& end, const glm::dvec3& center, bool clockwise,
                    const glm::dvec3& axis) const
    {
        if (!inChords)
        {
            path.Arc(end, center, clockwise, axis);
            return;
        }

        const glm::dvec3 start = ToVector(path.moves.back().end);
        const double startHeight = glm::dot(start - center, axis);
        const double endHeight = glm::dot(end - center, axis);
        const glm::dvec3 from = start - center - startHeight * axis;
        const glm::dvec3 to = end - center - endHeight * axis;
        double sweep = std::atan2(glm::dot(glm::cross(from, to), axis), glm::dot(from, to));
        if (clockwise)
            sweep = sweep >= 0.0 ? sweep - 2.0 * std::numbers::pi : sweep;
        else
            sweep = sweep <= 0.0 ? sweep + 2.0 * std::numbers::pi : sweep;
        if (glm::distance(from, to) < 1e-9)
            sweep = clockwise ? -2.0 * std::numbers::pi : 2.0 * std::numbers::pi;

        const int chords = static_cast<int>(std::ceil(std::abs(sweep) / (0.25 * std::numbers::pi / 180.0)));
        for (int k = 1; k <= chords; ++k)
        {
            const double t = static_cast<double>(k) / chords;
            const glm::dmat3 turn = glm::dmat3(glm::rotate(glm::dmat4(1.0), t * sweep, axis));
            path.Feed(center + turn * from + (startHeight + t * (endHeight - startHeight)) * axis);
        }
    }

    static glm::dvec3 ToVector(const double (&v)[3]) { return {v[0], v[1], v[2]}; }

    bool inChords = false;
};

constexpr glm::dvec3 kZ{0, 0, 1}, kY{0, 1, 0}, kX{1, 0, 0};

/// Four tools and four operations: a ring of full circles, a plunge roughing of arcs in the XZ plane, a helical
/// entry into a round pocket, arcs in the YZ plane, and a finishing contour of quarter arcs both ways round.
ToolpathBuilder Program(ArcWriter arc = {})
{
    ToolpathBuilder path;

    // A ring around (-22, 12): a flat mill on a circle of 8 at two depths.
    path.Tool("T1", {-14, 12, 5}).Feed({-14, 12, -2});
    arc(path, {-14, 12, -2}, {-22, 12, -2}, false, kZ);
    path.Feed({-14, 12, -4});
    arc(path, {-14, 12, -4}, {-22, 12, -4}, true, kZ);
    path.Rapid({-14, 12, 5}).EndOperation(1);

    // A ball mill on arcs in the XZ plane, which dip below the top between their ends.
    path.Tool("T2", {0, -20, 5}).Feed({0, -20, 1});
    for (int pass = 0; pass < 4; ++pass)
    {
        const double y = -20.0 + 3.0 * pass;
        path.Feed({0, y, 1});
        arc(path, {24, y, 1}, {12, y, 8}, pass % 2 == 0, kY);
        path.Rapid({24, y, 5}).Rapid({0, y + 3.0, 5}).Feed({0, y + 3.0, 1});
    }
    path.Rapid({0, -8, 5}).EndOperation(2);

    // A bull-nose mill enters a pocket at (20, 14) on a helix of two turns, then clears its floor.
    path.Tool("T3", {26, 14, 1});
    arc(path, {26, 14, -3}, {20, 14, 0}, false, kZ);
    arc(path, {26, 14, -6}, {20, 14, 0}, false, kZ);
    arc(path, {26, 14, -6}, {20, 14, -6}, false, kZ);
    path.Feed({23, 14, -6});
    arc(path, {23, 14, -6}, {20, 14, -6}, true, kZ);
    path.Rapid({23, 14, 5}).EndOperation(3);

    // A small flat mill on arcs in the YZ plane, then a contour of quarter arcs that turn both ways.
    path.Tool("T4", {-30, -25, 2}).Feed({-30, -25, 0.5});
    arc(path, {-30, -5, 0.5}, {-30, -15, 6}, true, kX);
    arc(path, {-30, -25, 0.5}, {-30, -15, 6}, false, kX);
    path.Rapid({-30, -25, 5}).Rapid({-10, -28, 5}).Feed({-10, -28, -1.5});
    arc(path, {-4, -22, -1.5}, {-4, -28, -1.5}, true, kZ);
    arc(path, {2, -16, -1.5}, {-4, -16, -1.5}, false, kZ);
    arc(path, {8, -10, -1.5}, {8, -16, -1.5}, true, kZ);
    path.Rapid({8, -10, 5}).EndOperation(4);
    return path;
}

/// A fresh view that cuts the whole program in one go.
ReturnedMesh CutInOneGo(const ToolpathBuilder& path)
{
    StockScene scene;
    scene.Set(ProgramTools());
    scene.Set(path);
    scene.Set(Block());
    scene.CutTo(1.0);
    return scene.Surface();
}

void ExpectASoundStock(const ReturnedMesh& mesh)
{
    EXPECT_TRUE(mesh.IsClosed());
    const auto [min, max] = mesh.Bounds();
    for (int axis = 0; axis < 3; ++axis)
    {
        EXPECT_GE(min[axis], kBlockMin[axis] - 0.01);
        EXPECT_LE(max[axis], kBlockMax[axis] + 0.01);
    }
}

TEST(Program, ArcsInEveryPlaneCutWhatTheirChordsCut)
{
    const ReturnedMesh arcs = CutInOneGo(Program());
    const ReturnedMesh chords = CutInOneGo(Program({.inChords = true}));
    ExpectASoundStock(arcs);
    ExpectASoundStock(chords);

    const double removed = kBlockVolume - chords.Volume();
    EXPECT_GT(removed, 4000.0);
    // The cut follows an arc in chords that stay within 0.02 of it, which leaves a little more on the walls; an arc
    // taken the wrong way round, in another plane or at another height would differ by hundreds.
    EXPECT_NEAR(kBlockVolume - arcs.Volume(), removed, 0.005 * removed);
}

TEST(Program, TheStockIsTheSameHoweverPlaybackAndTheHostGotThere)
{
    const ToolpathBuilder path = Program();
    const ReturnedMesh oneGo = CutInOneGo(path);

    StockScene scene;
    scene.Set(ProgramTools());
    scene.Set(path);
    scene.Set(Block());
    double previousVolume = kBlockVolume + 1.0;
    for (const double position : {0.1, 0.25, 0.4, 0.55})
    {
        scene.CutTo(position);
        const double volume = scene.Surface().Volume();
        EXPECT_LE(volume, previousVolume) << position;
        previousVolume = volume;
    }

    // The host hands everything over again while the stock is being cut, and moves on before it is done.
    scene.Seek(0.9);
    scene.Set(path);
    scene.Set(ProgramTools());
    scene.Seek(0.3);
    scene.Set(Block());
    scene.CutTo(1.0);
    ExpectASoundStock(scene.Surface());
    EXPECT_TRUE(scene.Surface().HasSameGeometry(oneGo));

    scene.CutTo(0.2);
    scene.CutTo(1.0);
    EXPECT_TRUE(scene.Surface().HasSameGeometry(oneGo));
    // Moving on while a cut runs is noted, depending on how far it got, and is no error.
    for (const std::string& message : TakeErrorMessages())
        EXPECT_EQ(message, "A previous cut was already running");
}

TEST(Program, AFlatMillLaidOnItsSideCutsWithItsWholeLength)
{
    // The tool lies along its axis from the tip at a side face into the open, its centre line on the top face: each
    // pass removes half of the stadium that its circle sweeps, over the 10 of its length that are inside the block.
    constexpr double kRadius = 4.0, kTravel = 20.0, kInside = 10.0;
    constexpr double kRemoved = kInside * (kTravel * kRadius + 0.5 * std::numbers::pi * kRadius * kRadius);
    ToolpathBuilder path;
    path.Axis(kX).Tool("T1", {30, -10, 0}).Feed({30, 10, 0});
    path.Axis(-kY).Tool("T4", {-10, -20, 0}).Feed({10, -20, 0});

    OSV_Hint(Hint::ToolAxisIsDirection, true);
    StockScene scene;
    OSV_Hint(Hint::ToolAxisIsDirection, false);
    scene.Set(HostTools{FlatMill(4, 30), FlatMill(4, 30).Id("T4").Number(4)});
    scene.Set(path);
    // Curved walls need cells of a quarter or so to come within a percent of their volume.
    HostStockDefinition stock = Block();
    stock.quality = 0.4f;
    scene.Set(stock);
    const double uncut = scene.Surface().Volume();

    scene.CutTo(0.5);
    EXPECT_NEAR(uncut - scene.Surface().Volume(), kRemoved, 0.005 * kRemoved);
    scene.CutTo(1.0);
    const ReturnedMesh surface = scene.Surface();
    ExpectASoundStock(surface);
    EXPECT_NEAR(uncut - surface.Volume(), 2.0 * kRemoved, 0.01 * kRemoved);
}

TEST(Program, EachToolCutsItsOwnSlotsAcrossManyToolChanges)
{
    // Eight tools of different radii, each taken up twice in a changing order, and one change to a tool that the
    // table lacks, whose moves cut nothing. Each slot is 20 long and 2 deep, and the next tool's jump is above it.
    constexpr glm::vec3 kMin{-60.0f, -45.0f, -10.0f}, kMax{60.0f, 45.0f, 0.0f};
    constexpr double kHalfLength = 10.0, kDepth = 2.0;
    const auto radius = [](int tool) { return 1.0 + 0.25 * tool; };
    constexpr int kOrder[] = {0, 3, 5, 1, 7, 2, 6, 4, -1, 4, 1, 6, 0, 2, 7, 3, 5};

    HostTools tools;
    for (int tool = 0; tool < 8; ++tool)
    {
        const std::string id = "T" + std::to_string(tool + 1);
        tools.tools.push_back(FlatMill(static_cast<float>(radius(tool)), 30).Id(id).Number(tool + 1));
    }

    struct Slot
    {
        glm::dvec2 centre;
        double radius;
    };
    std::vector<Slot> slots;
    ToolpathBuilder path;
    for (int k = 0; k < static_cast<int>(std::size(kOrder)); ++k)
    {
        const glm::dvec2 centre{-45.0 + 30.0 * (k % 4), -36.0 + 18.0 * (k / 4)};
        const int tool = kOrder[k];
        path.Tool(tool < 0 ? "T99" : "T" + std::to_string(tool + 1), {centre.x - kHalfLength, centre.y, 5});
        path.Feed({centre.x - kHalfLength, centre.y, -kDepth}).Feed({centre.x + kHalfLength, centre.y, -kDepth});
        path.Rapid({centre.x + kHalfLength, centre.y, 5});
        if (tool >= 0)
            slots.push_back({centre, radius(tool)});
    }

    StockScene scene;
    scene.Set(tools);
    scene.Set(path);
    HostStockDefinition stock = BoxStock(kMin, kMax);
    stock.enhance = false;
    stock.quality = 0.4f;
    scene.Set(stock);
    // Going from tool to tool, the stock holds the slots of the tools before and nothing of the next one, not even
    // its plunge, the least of which is 6.3.
    const double uncut = scene.Surface().Volume();
    double removed = 0.0;
    std::vector<double> removedBefore;
    for (int k = 0; k + 1 < static_cast<int>(std::size(kOrder)); ++k)
    {
        OSV_GotoCommand(scene.view, GotoTarget::NextTool);
        ASSERT_TRUE(scene.events.WaitFor(ListenerCode::StockFinished));
        const double r = kOrder[k] < 0 ? 0.0 : radius(kOrder[k]);
        removed += kDepth * (4.0 * r * kHalfLength + std::numbers::pi * r * r);
        EXPECT_NEAR(uncut - scene.Surface().Volume(), removed, 0.002 * removed + 0.5) << k;
        removedBefore.push_back(removed);
    }
    scene.CutTo(1.0);

    const auto cut = [&](const glm::dvec3& p)
    {
        double inSlot = INFINITY;
        for (const Slot& slot : slots)
        {
            const glm::dvec2 along{std::clamp(p.x, slot.centre.x - kHalfLength, slot.centre.x + kHalfLength),
                                   slot.centre.y};
            inSlot = std::min(inSlot, std::max(glm::distance(glm::dvec2(p), along) - slot.radius, -kDepth - p.z));
        }
        return std::max(DistanceToBox(p, kMin, kMax), -inSlot);
    };
    const ReturnedMesh surface = scene.Surface();
    EXPECT_TRUE(surface.IsClosed());

    // Judged on the walls and floors of the slots alone, which are few beside the faces of the block.
    const double cell = scene.CellSize();
    size_t inSlots = 0, onSurface = 0, nearSurface = 0;
    for (const glm::dvec3& vertex : surface.vertices)
    {
        if (vertex.z > -0.01 || vertex.z < -kDepth - 0.01 || std::abs(vertex.x) > 59.0 || std::abs(vertex.y) > 44.0)
            continue;
        ++inSlots;
        onSurface += std::abs(cut(vertex)) <= cell / 16.0;
        nearSurface += std::abs(cut(vertex)) <= cell / 4.0;
    }
    EXPECT_GT(inSlots, 1000u);
    EXPECT_GE(static_cast<double>(onSurface) / static_cast<double>(inSlots), 0.99);
    EXPECT_EQ(nearSurface, inSlots);

    // And back again, which cuts the stock anew from the start.
    for (int k = static_cast<int>(removedBefore.size()) - 1; k >= 12; --k)
    {
        OSV_GotoCommand(scene.view, GotoTarget::PreviousTool);
        ASSERT_TRUE(scene.events.WaitFor(ListenerCode::StockFinished));
        EXPECT_NEAR(uncut - scene.Surface().Volume(), removedBefore[k], 0.002 * removedBefore[k] + 0.5) << k;
    }
}

TEST(Program, TheExactModelIsTheSameHoweverTheHostGotThere)
{
    const ToolpathBuilder arcs = Program(), chords = Program({.inChords = true});
    const auto refine = [](StockScene& scene, const ToolpathBuilder& path)
    {
        scene.Set(ProgramTools());
        scene.Set(path);
        scene.Set(BoxStock(kBlockMin, kBlockMax));
        scene.CutTo(1.0);
        return scene.Refined();
    };
    StockScene fresh;
    const ReturnedMesh oneGo = refine(fresh, chords);
    EXPECT_TRUE(oneGo.IsClosed());

    // The engine has modelled another toolpath, and the host replaces it while the stock is on its way to the end.
    StockScene scene;
    scene.Set(ProgramTools());
    scene.Set(arcs);
    scene.Set(BoxStock(kBlockMin, kBlockMax));
    scene.CutTo(0.6);
    EXPECT_GT(scene.Refined().Volume(), oneGo.Volume());
    scene.Seek(1.0);
    scene.Set(chords);
    scene.Set(ProgramTools());
    scene.CutTo(1.0);
    EXPECT_TRUE(scene.Refined().HasSameGeometry(oneGo));
}

TEST(Program, ATrunnionTiltsTheToolByItsRotaryAngles)
{
    // A flat mill of radius 4 moves 20 along x with its tip's centre on the top; the cradle turns the block about x,
    // which tilts the tool towards -y for a positive angle. Laid flat, it cuts half of what its circle sweeps over
    // the 30 of its length inside the block; at 45 degrees a prism of a right triangle with legs of 4, and the wedge
    // of its end that lies below the top.
    constexpr double kRadius = 4.0, kTravel = 20.0;
    constexpr double kHalfStadium = kTravel * kRadius + 0.5 * std::numbers::pi * kRadius * kRadius;
    const struct
    {
        double degrees;
        double depth;
        double removed;
        double fromY, toY; ///< Where the cut lies across the block.
    } cases[] = {
        {0.0, 2.0, 2.0 * (2.0 * kRadius * kTravel + std::numbers::pi * kRadius * kRadius), -kRadius, kRadius},
        {90.0, 0.0, 30.0 * kHalfStadium, -30.0, 0.0},
        {-90.0, 0.0, 30.0 * kHalfStadium, 0.0, 30.0},
        {45.0, 0.0, kTravel * 8.0 + 2.0 / 3.0 * kRadius * kRadius * kRadius, -2.0 * kRadius * std::sqrt(0.5), 0.0},
    };
    for (const auto& [degrees, depth, removed, fromY, toY] : cases)
    {
        SCOPED_TRACE(degrees);
        StockScene scene;
        MakeTrunnion().LoadInto(scene.view);
        scene.Set(HostTools{FlatMill(static_cast<float>(kRadius), 30)});
        ToolpathBuilder path;
        path.Axis({glm::radians(degrees), 0, 0}).Tool("T1", {-10, 0, -depth}).Feed({10, 0, -depth});
        scene.Set(path);
        HostStockDefinition stock = Block();
        stock.quality = 0.4f;
        scene.Set(stock);
        const double uncut = scene.Surface().Volume();
        scene.CutTo(1.0);

        const ReturnedMesh surface = scene.Surface();
        ExpectASoundStock(surface);
        EXPECT_NEAR(uncut - surface.Volume(), removed, 0.01 * removed);
        double least = INFINITY, most = -INFINITY;
        for (const glm::dvec3& vertex : surface.vertices)
        {
            const bool inside = vertex.z < -0.01 && vertex.z > kBlockMin.z + 0.01 && std::abs(vertex.y) < 29.99 &&
                                std::abs(vertex.x) < 39.99;
            least = inside ? std::min(least, vertex.y) : least;
            most = inside ? std::max(most, vertex.y) : most;
        }
        // The vertices of the walls lie on the grid's lines across them, and those on the block's sides are left out.
        EXPECT_NEAR(least, fromY, 1.5 * scene.CellSize());
        EXPECT_NEAR(most, toY, 1.5 * scene.CellSize());
    }
}

TEST(Program, ASecondSetupTakesTheCutStockOverTurnedUpsideDown)
{
    // The same slot, 3 deep, in both setups: the second finds the first on the bottom of the stock it takes over,
    // whether it takes the stock's dexels or its triangles.
    constexpr double kRadius = 4.0, kHalfLength = 20.0, kDepth = 3.0;
    constexpr double kSlot = kDepth * (4.0 * kRadius * kHalfLength + std::numbers::pi * kRadius * kRadius);
    ToolpathBuilder slot;
    slot.Tool("T1", {-kHalfLength, 0, 5}).Feed({-kHalfLength, 0, -kDepth}).Feed({kHalfLength, 0, -kDepth});
    slot.Rapid({kHalfLength, 0, 5});
    const auto inSlot = [&](const glm::dvec3& p, double floor, double sign)
    {
        const glm::dvec2 along{std::clamp(p.x, -kHalfLength, kHalfLength), 0.0};
        return std::max(glm::distance(glm::dvec2(p), along) - kRadius, sign * (floor - p.z));
    };
    const auto cut = [&](const glm::dvec3& p)
    {
        const double slots = std::min(inSlot(p, -kDepth, 1.0), inSlot(p, kBlockMin.z + kDepth, -1.0));
        return std::max(DistanceToBox(p, kBlockMin, kBlockMax), -slots);
    };

    StockScene first;
    first.Set(HostTools{FlatMill(static_cast<float>(kRadius), 30)});
    first.Set(slot);
    HostStockDefinition block = Block();
    block.quality = 0.4f;
    first.Set(block);
    const double uncut = first.Surface().Volume();
    first.CutTo(1.0);
    EXPECT_NEAR(uncut - first.Surface().Volume(), kSlot, 0.005 * kSlot);

    const DexelData dexels = OSV_GetDexelData(first.view);
    const StockMeshResult mesh = OSV_GetCurrentStockModel(first.view, nullptr);
    const std::vector<SimTriangle> triangles(mesh.triangles, mesh.triangles + mesh.count);
    const HostStockDefinition fromDexels = DexelStock(dexels);
    const HostStockDefinition fromTriangles{.kind = StockKind::Triangles,
                                            .triangles = triangles.data(),
                                            .triangleCount = static_cast<uint32_t>(triangles.size())};

    for (HostStockDefinition stock : {fromDexels, fromTriangles})
    {
        SCOPED_TRACE(static_cast<int>(stock.kind));
        stock.quality = 0.4f;
        stock.enhance = false;
        stock.setupPlacement = {
            .mode = PlacementMode::AnglesAndPosition, .position = {0, 0, kBlockMin.z}, .angles = {0, 180, 0}};
        StockScene second;
        second.Set(HostTools{FlatMill(static_cast<float>(kRadius), 30)});
        second.Set(slot);
        second.Set(stock);
        second.CutTo(1.0);

        const ReturnedMesh surface = second.Surface();
        ExpectASoundStock(surface);
        EXPECT_NEAR(uncut - surface.Volume(), 2.0 * kSlot, 0.01 * kSlot) << "triangles are sampled once more";
        EXPECT_GE(surface.ShareWithin(cut, second.CellSize() / 8.0), 0.99);
        EXPECT_EQ(surface.ShareWithin(cut, second.CellSize()), 1.0);
    }
}

TEST(Program, PositionsByTimeAndByDistanceReachTheSameStock)
{
    // Two slots of 40, 2 deep, whose feeds take 40 s each, with rapids of a tenth of a second and a second between.
    ToolpathBuilder path;
    path.Tool("T1", {-30, -10, 5}).Feed({-30, -10, -2}).Feed({10, -10, -2}).Rapid({10, -10, 5});
    path.Rapid({-30, 10, 5}).Feed({-30, 10, -2}).Feed({10, 10, -2}).Rapid({10, 10, 5});
    const std::vector<double> times{0, 7, 47, 47.1, 48.1, 55.1, 95.1, 95.2};
    HostToolpath host = path.Host();
    host.times = times.data();

    StockScene scene;
    scene.Set(HostTools{FlatMill(4, 30)});
    EXPECT_EQ(OSV_SetToolpath(scene.view, &host), 0);
    HostStockDefinition stock = Block();
    stock.quality = 0.4f;
    scene.Set(stock);
    const double uncut = scene.Surface().Volume();

    constexpr double kSlot = 2.0 * (2.0 * 4.0 * 40.0 + std::numbers::pi * 16.0);
    constexpr double kHalfSlotShort = 2.0 * 8.0 * 20.0;
    const double length = 7.0 + 40.0 + 7.0 + std::hypot(40.0, 20.0) + 7.0 + 40.0 + 7.0;
    const double halfwayInTheSecond = 47.0 + 7.0 + std::hypot(40.0, 20.0) + 7.0 + 20.0;
    const struct
    {
        double value;
        ProgressMode mode;
        double removed;
    } cases[] = {
        // No two in a row ask for the same position, which would be no request.
        {47.0 / 95.2, ProgressMode::TimeFraction, kSlot},
        {27.0, ProgressMode::Time, kSlot - kHalfSlotShort},
        {75.1, ProgressMode::Time, 2.0 * kSlot - kHalfSlotShort},
        {47.0, ProgressMode::Distance, kSlot},
        {halfwayInTheSecond, ProgressMode::Distance, 2.0 * kSlot - kHalfSlotShort},
        {27.0 / 95.2, ProgressMode::TimeFraction, kSlot - kHalfSlotShort},
        {halfwayInTheSecond / length, ProgressMode::DistanceFraction, 2.0 * kSlot - kHalfSlotShort},
    };
    for (const auto& [value, mode, removed] : cases)
    {
        SCOPED_TRACE(value);
        EXPECT_EQ(OSV_SetProgress(scene.view, value, mode), 1);
        ASSERT_TRUE(scene.events.WaitFor(ListenerCode::StockFinished));
        EXPECT_NEAR(uncut - scene.Surface().Volume(), removed, 0.002 * removed);
    }
}

} // namespace
} // namespace Testing
