// The engine behind its handles, fed with the grid surface of an analytic stock.

#include "Platform/WindowSystem.h"
#include "Quarrix/Source/engine/DebugRecorder.h"
#include "Quarrix/Source/engine/Quarrix.h"
#include "tests/support/AnalyticStock.h"
#include "tests/support/CubeField.h"
#include "tests/support/EngineJob.h"
#include "tests/support/GLTest.h"
#include "tests/support/PartMesh.h"
#include "tests/support/TempFolder.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cstring>
#include <future>

namespace
{
using namespace QRX_API;
using namespace Testing;
using Analytic::CutStock;
using Analytic::EndMill;
using Path = std::vector<glm::dvec3>;

// The block's sides are no whole number of cells (30 / 0.7 is about 42.86), so its opposite faces
// meet the grid at different offsets.
constexpr float kCell = 0.7f;
constexpr glm::vec3 kMin{-15.0f, -10.0f, -8.0f};
constexpr glm::vec3 kMax{15.0f, 10.0f, 0.0f};
const Analytic::Solid kBlock = Analytic::Box(kMin, kMax);
// Plunges at x = -8 to a depth of 4, then runs out through the side at x = 15, leaving a slot with
// one closed and one open end.
const Path kSlot{{-8, 0, 5}, {-8, 0, -4}, {20, 3, -4}};

struct Triangle
{
    glm::dvec3 center;
    glm::dvec3 normal;
    double area;
    uint32_t color;
};

// Resolves the indices into separate triangles. The winding decides the side the normal points to,
// and the colour comes from instanceData, which has one entry for each triangle.
std::vector<Triangle> TrianglesOf(const StockModel::Arrays& model)
{
    const auto corner = [&](size_t i)
    {
        const StockModel::Vertex& vertex = model.vertices[model.indices[i]];
        return glm::dvec3(vertex.x, vertex.y, vertex.z);
    };
    std::vector<Triangle> triangles;
    for (size_t i = 0; i < model.indices.size(); i += 3)
    {
        // The length of this cross product is twice the area and its direction is the normal.
        const glm::dvec3 across = glm::cross(corner(i + 1) - corner(i), corner(i + 2) - corner(i));
        triangles.push_back({(corner(i) + corner(i + 1) + corner(i + 2)) / 3.0, glm::normalize(across),
                             glm::length(across) / 2.0, model.instanceData[i / 3].color});
    }
    return triangles;
}

// Each test gets an engine of its own with the cell size and the block set. Tools, path and field
// are missing until Load supplies them.
class Engine : public GLTest
{
protected:
    Engine()
    {
        SetCellSize(m_engine, kCell);
        SetBoxStock(m_engine, kMin, kMax, glm::mat4(1.0f));
    }

    // Some tests have already destroyed this handle, so destroying it twice must be harmless. In
    // the test of reused handles it names a newer engine by then, which is released here.
    ~Engine() override { DestroyEngine(m_engine); }

    // The job tells the engine what was cut, and the solid is the same result in analytic form.
    // Both must describe the same tools and path, or the engine would refine towards a surface
    // that the field does not show.
    void Load(const EngineJob& job, const Analytic::Solid& stock) const
    {
        SetTools(m_engine, job.tools);
        SetToolLinks(m_engine, job.links);
        SetToolpathElements(m_engine, job.elements);
        // The end of the last element, so the whole path counts as cut.
        SetToolpathPosition(m_engine, job.LastElement(), 1.0f);

        // Starts 1.37 cells outside the block, so the lower faces lie between grid planes instead
        // of on them.
        const glm::vec3 origin = kMin - 1.37f * kCell;
        // This gives 46 x 32 x 15 cells. The upper corner lies at about (44.23, 29.94, 12.80) in
        // grid units, so the surface closes within the field.
        const glm::ivec3 cells = glm::ivec3((kMax - kMin) / kCell) + 4;
        // The sampling function and the matrix are the same mapping from grid to world, and a
        // change to one needs the other.
        SetStockField(m_engine, EncodeCubes([&](const glm::vec3& p) { return stock(origin + kCell * p); }, cells),
                      cells, glm::scale(glm::translate(glm::mat4(1.0f), origin), glm::vec3(kCell)));
    }

    void LoadSlot() const
    {
        Load(EngineJob().Cut(EndMillRecord(4, 0, 20), kSlot), CutStock(kBlock).Cut({EndMill(4, 0, 20)}, kSlot));
    }

    // Returns a copy, so the arrays can be compared with those of later updates. EXPECT is used
    // because ASSERT cannot leave a function that returns a value.
    StockModel::Arrays Update() const
    {
        EXPECT_EQ(UpdateStockModel(m_engine), UpdateOutcome::Published);
        return *GetStockModel(m_engine);
    }

    const EngineHandle m_engine = CreateEngine();
};

// Vertices alone would pass without any refinement. Triangles that cut across creases and corners, and those that are
// folded over, show in their centres and normals.
TEST_F(Engine, TrianglesLieInTheTrueSurfaceAndFaceOutward)
{
    // Five passes at y = -5, -2.7, -0.4, 1.9 and 4.2. Odd rows swap the ends, so the path zigzags
    // without lifting.
    Path finishing;
    for (int row = 0; row < 5; ++row)
        for (const double x : {-18.0, 18.0})
            finishing.push_back({row % 2 ? -x : x, 2.3 * row - 5.0, -1.5});
    // Each case gives its tool twice, as the record for the engine and as the union of end mills
    // for the reference. In the undercut case a wide disc of height 2 below a thin shank matches
    // the profile through the four points.
    const struct
    {
        const char* name;
        ToolProfileRecord record;
        Analytic::Cutter cutter;
        Path path;
        glm::dvec3 axis{0, 0, 1};
        double worstCenter = kCell / 10.0;
    } cases[] = {
        {"slot", EndMillRecord(4, 0, 20), {EndMill(4, 0, 20)}, kSlot},
        // Where a ramp enters the stock, its wall is lower than a cell and no grid line meets it.
        {"ramp",
         EndMillRecord(3, 0, 20),
         {EndMill(3, 0, 20)},
         {{-12, -5, 1}, {9, 4, -5}, {2, -12, -2}},
         {0, 0, 1},
         kCell / 4.0},
        {"tilted", EndMillRecord(4, 1, 20), {EndMill(4, 1, 20)}, kSlot, {0.36, 0.48, 0.8}},
        {"scallops", EndMillRecord(3, 3, 20), {EndMill(3, 3, 20)}, finishing},
        {"undercut", ToolThrough({{5, 0}, {5, 2}, {2, 2}, {2, 20}}), {EndMill(5, 0, 2), EndMill(2, 0, 20)}, kSlot},
    };
    for (const auto& [name, record, cutter, path, axis, worstCenter] : cases)
    {
        SCOPED_TRACE(name);
        const CutStock stock = CutStock(kBlock).Cut(cutter, path, axis);
        Load(EngineJob().Cut(record, path, axis), stock);
        const StockModel::Arrays model = Update();

        double area = 0.0, misdirected = 0.0, worst = 0.0;
        for (const Triangle& triangle : TrianglesOf(model))
        {
            // A tenth of a cell to either side of the centre along the normal.
            constexpr double kProbe = kCell / 10.0;
            // Across a surface faced correctly the distance rises by the full 0.14. Less than
            // 0.035 means that the normal is more than about 75 degrees off, or points inward.
            const double rise =
                stock(triangle.center + kProbe * triangle.normal) - stock(triangle.center - kProbe * triangle.normal);
            area += triangle.area;
            // Weighed by area, so a few slivers without extent do not fail the test, while a
            // visible fold does.
            misdirected += rise < 0.5 * kProbe ? triangle.area : 0.0;
            worst = std::max(worst, std::abs(stock(triangle.center)));
        }
        EXPECT_LT(worst, worstCenter);
        EXPECT_LT(misdirected, 1e-4 * area);
    }
}

TEST_F(Engine, EachFaceHasTheColourOfTheCutThatLeftIt)
{
    // Facing leaves a top whose vertices all stand on creases.
    const Path facing{{-40, 0, -1}, {40, 0, -1}};
    // The facing cut lowers the whole top to z = -1, and the slot then removes part of that new
    // face, so the order of the cuts decides the colour.
    const EngineJob job = EngineJob().Cut(EndMillRecord(15, 0, 20), facing).Cut(EndMillRecord(4, 0, 20), kSlot);
    Load(job, CutStock(kBlock).Cut({EndMill(15, 0, 20)}, facing).Cut({EndMill(4, 0, 20)}, kSlot));
    const std::vector<glm::vec4> colors{{1, 0, 0, 1}, {0, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    // The first number of a run picks the colour, 2 for green and 3 for blue; the second bounds
    // the elements it covers and must ascend from run to run.
    SetElementColors(m_engine, std::vector<ElementColorRun>{{2, 3}, {3, 5}}, colors, 0);
    SetElementColors(m_engine, std::vector<ElementColorRun>{{1, 5}, {1, 3}}, colors, 0); // Descending: ignored.

    double wrongArea = 0.0;
    for (const Triangle& triangle : TrianglesOf(Update()))
    {
        // Faces still on the original block were left by no cut.
        const bool uncut = std::abs(kBlock(triangle.center)) < 1e-3;
        const bool faced = std::abs(triangle.center.z + 1.0) < 1e-3;
        // The lowest byte is red, then green and blue: uncut faces take colors[0], the facing cut
        // colors[2] and the slot colors[3].
        wrongArea += triangle.color != (uncut ? 0x000000FFu : faced ? 0x8000FF00u : 0x80FF0000u) ? triangle.area : 0.0;
    }
    // Up to the area of one cell may be wrong, for triangles whose centre is too near an edge to
    // classify.
    EXPECT_LT(wrongArea, kCell * kCell);
}

TEST_F(Engine, UpdatesReportProgressAndAreRepeatable)
{
    LoadSlot();
    std::vector<int> progress;
    ASSERT_EQ(UpdateStockModel(m_engine, [&](int percent) { progress.push_back(percent); }), UpdateOutcome::Published);
    // The exact list also shows that the percentages only rise and end at 100.
    EXPECT_EQ(progress, (std::vector{22, 34, 45, 57, 68, 80, 90, 100}));

    // Holding the first model across the second update requires that publishing makes a new one
    // instead of overwriting it.
    const auto first = GetStockModel(m_engine);
    const StockModel::Arrays second = Update();
    ASSERT_EQ(second.indices, first->indices);
    // Compares the bytes, which is stricter than comparing floats: even 0 and -0 would differ.
    EXPECT_EQ(std::memcmp(second.vertices.data(), first->vertices.data(), std::span(first->vertices).size_bytes()), 0);
    EXPECT_TRUE(second.vertexData.empty());
}

TEST_F(Engine, WithTheComparisonOnEveryVertexCarriesItsDeviationFromThePart)
{
    LoadSlot();
    const CompareSettings compare{.active = true};
    SetCompareSettings(m_engine, compare);
    const StockModel::Arrays without = Update();
    ASSERT_FALSE(without.vertices.empty()) << "without a part there is nothing to compare with, and still a model";

    // The part lies 2 below the top and 3 inside the sides: the slot's floor is a gouge, the rest is excess, partly
    // farther from the part than the search for its triangles reaches.
    const glm::vec3 partMin = kMin + glm::vec3(3.0f, 3.0f, 0.0f), partMax = kMax - glm::vec3(3.0f, 3.0f, 2.0f);
    // The triangles are built 1 too far to the left and the placement below moves them back, so a
    // comparison that ignored the placement would be off by 1.
    const PartMesh part =
        ClosedPartMesh(PartBoxTriangles(partMin - glm::vec3(1.0f, 0.0f, 0.0f), partMax - glm::vec3(1.0f, 0.0f, 0.0f)));
    SetPartModel(m_engine, part.View(), glm::translate(glm::mat4(1.0f), {1.0f, 0.0f, 0.0f}));
    const Analytic::Solid partSolid = Analytic::Box(partMin, partMax);
    // The second run meets whatever the first has prepared for the part and must give the same
    // distances.
    for (const int run : {1, 2})
    {
        SCOPED_TRACE(run);
        const StockModel::Arrays model = Update();
        int gouged = 0, far = 0;
        for (const StockModel::Vertex& vertex : model.vertices)
        {
            const double expected = partSolid({vertex.x, vertex.y, vertex.z});
            ASSERT_NEAR(vertex.w, expected, 1e-4) << vertex.x << ", " << vertex.y << ", " << vertex.z;
            // The slot's floor at z = -4 lies 2 below the part's top at z = -2, hence at about -2
            // where no side is nearer.
            gouged += expected < -1.0;
            // The limit is 3.5. The block's upper corners lie 3, 3 and 2 beyond the part's, a
            // distance of about 4.69.
            far += expected > 5.0 * kCell;
        }
        EXPECT_GT(gouged, 20);
        EXPECT_GT(far, 100);
    }
}

TEST_F(Engine, WithoutAStockTheModelIsTheGridSurfaceAndWithoutASurfaceItStays)
{
    LoadSlot();
    const size_t exactTriangles = Update().instanceData.size();
    // A box of no height counts as no stock.
    SetBoxStock(m_engine, kMin, {kMax.x, kMax.y, kMin.z}, glm::mat4(1.0f));
    const StockModel::Arrays plain = Update();
    // The unrefined grid surface needs more than twice the triangles of the exact model.
    EXPECT_GT(plain.instanceData.size(), 2 * exactTriangles);
    EXPECT_EQ(plain.instanceData.front().color, 0u);

    // A field without data yields no surface; the update reports Empty and the model published
    // before stays in place.
    SetStockField(m_engine, {}, {4, 4, 4}, glm::mat4(1.0f));
    EXPECT_EQ(UpdateStockModel(m_engine), UpdateOutcome::Empty);
    EXPECT_EQ(GetStockModel(m_engine)->indices, plain.indices);
}

TEST_F(Engine, HoldsNoStockFieldButTheNewest)
{
    // A field may take tens of megabytes: neither the model made from one nor the inputs prepared for it may keep it.
    Qrx::Quarrix engine;
    const glm::ivec3 cells(8);
    // A ball of radius 2.5 in the middle of the 8 x 8 x 8 cells, clear of their border.
    const auto ball = [](const glm::vec3& p) { return glm::length(p - glm::vec3(4.0f)) - 2.5f; };
    const auto setField = [&]
    {
        auto field = std::make_shared<const Qrx::StockField>(
            Qrx::StockField{EncodeCubes(ball, cells), glm::uvec3(cells), glm::mat4(1.0f)});
        // Watches the field without owning it, so that expired() tells when the engine has let go
        // of its last reference.
        std::weak_ptr<const Qrx::StockField> held = field;
        engine.EditInputs(
            [&](Qrx::EngineInputs& inputs)
            {
                inputs.cellSize = 1.0f;
                inputs.elements = std::make_shared<Qrx::EngineInputs::Elements>(1);
                // Moved, not copied: a reference left in this lambda would keep the field alive
                // and hide what the engine holds.
                inputs.field = std::move(field);
            });
        return held;
    };

    const auto first = setField();
    ASSERT_EQ(engine.UpdateStockModel({}, nullptr), UpdateOutcome::Published);
    ASSERT_FALSE(first.expired());
    const auto second = setField();
    // Already gone before the next update, although the model made from it is still the published
    // one.
    EXPECT_TRUE(first.expired());
    ASSERT_EQ(engine.UpdateStockModel({}, nullptr), UpdateOutcome::Published);
    EXPECT_FALSE(second.expired());
    EXPECT_FALSE(engine.StockModel()->indices.empty());
}

TEST_F(Engine, EveryWaitingCallerIsReleasedOnItsOwnTerms)
{
    // Without a toolpath the requests stay pending.
    std::atomic<bool> abortFirst = false, abortSecond = false;
    auto first = std::async(std::launch::async, [&] { return UpdateStockModel(m_engine, {}, &abortFirst); });
    auto second = std::async(std::launch::async, [&] { return UpdateStockModel(m_engine, {}, &abortSecond); });
    // Must be set before the cancel call, so that the first caller finds its own flag raised when
    // it looks. The second caller's flag stays down, and it goes on waiting.
    abortFirst = true;
    CancelStockModelUpdate(m_engine);
    EXPECT_EQ(first.get(), UpdateOutcome::Cancelled);

    EXPECT_TRUE(RunLucidraCompare(m_engine)) << "no model is coming";
    EXPECT_TRUE(GetLucidraMaps(m_engine)->distance.empty());

    // Destroying the engine must release the caller still waiting; otherwise the get() below would
    // block for good.
    DestroyEngine(m_engine);
    EXPECT_EQ(second.get(), UpdateOutcome::Failed);
}

TEST_F(Engine, ACancelledStepStillPublishes)
{
    LoadSlot();
    // Cancels from within each progress report, while the step is under way. The outcome is left
    // open; what counts is that a model exists afterwards.
    UpdateStockModel(m_engine, [&](int) { CancelStockModelUpdate(m_engine); });
    RunLucidraCompare(m_engine); // It is served after the step.
    EXPECT_FALSE(GetStockModel(m_engine)->indices.empty());
}

TEST_F(Engine, TurningModeNeedsOnlyTurningToolsAndABarAlongZ)
{
    using Links = std::vector<Qrx::Tools::ToolLink>;
    // The third member marks a link as turning, and a single link without it ends turning mode.
    SetToolLinks(m_engine, Links{{0, 0, true}});
    // The bar's axis need not pass through the origin, only run along z.
    SetCylinderStock(m_engine, {3, 4, 0}, {3, 4, 50}, 10, 0);
    EXPECT_FALSE(IsTurningMode(m_engine)) << "no tools";
    SetTools(m_engine, std::vector{ToolThrough({{0, 0}, {3, 0}, {3, 9}, {0, 0}}, false)});
    EXPECT_TRUE(IsTurningMode(m_engine));

    SetToolLinks(m_engine, Links{{0, 0, true}, {5, 0, false}});
    EXPECT_FALSE(IsTurningMode(m_engine)) << "it also mills";
    SetToolLinks(m_engine, Links{{0, 0, true}});
    SetCylinderStock(m_engine, {0, 0, 0}, {50, 0, 0}, 10, 0);
    EXPECT_FALSE(IsTurningMode(m_engine)) << "along x";
    ClearInitialStock(m_engine);
    EXPECT_FALSE(IsTurningMode(m_engine)) << "no stock";
}

TEST_F(Engine, HandlesAreCheckedAndReused)
{
    uint32_t value = 77;
    // No handle at all, a number far beyond those in use, and one not yet handed out. One call
    // that succeeds makes the whole expression true.
    for (const EngineHandle invalid : {kNoEngine, 1024, m_engine + 1})
        EXPECT_FALSE(IsValid(invalid) || SetCellSize(invalid, 1.0f) || GetParameter(invalid, 0, &value) ||
                     GetStockModel(invalid));
    // Both calls accept an unknown parameter but leave the value alone, so the 77 survives.
    EXPECT_TRUE(SetParameter(m_engine, 7, 1) && GetParameter(m_engine, 7, &value));
    EXPECT_EQ(value, 77u);
    // The negative mode is stored as 0.
    EXPECT_TRUE(SetParameter(m_engine, kLucidraMode, -2) && GetParameter(m_engine, kLucidraMode, &value));
    EXPECT_EQ(value, 0u);

    // Occupies another handle, so the creation below shows that the freed one is handed out again.
    const EngineHandle next = CreateEngine();
    DestroyEngine(m_engine);
    EXPECT_EQ(CreateEngine(), m_engine);
    DestroyEngine(next);
}

TEST_F(Engine, DebugLinesAreDrawnInTheCallersContext)
{
    const Canvas canvas(32, 32);
    const glm::vec3 red = Qrx::DebugColorTable[0];
    const auto lines =
        std::make_shared<std::vector<Qrx::DebugLine>>(1, Qrx::DebugLine{{-1, 0, 0}, red, {1, 0, 0}, red});
    // The placement lifts the line to y = 0.5, which on 32 pixels is row 16 + 0.5 * 16 = 24. Row
    // 16 would be red if the placement were ignored.
    Qrx::EngineLineDrawer().Draw(lines, glm::translate(glm::mat4(1.0f), {0.0f, 0.5f, 0.0f}), glm::dmat4(1.0), 3.0f);
    EXPECT_EQ(canvas.At(16, 24), glm::ivec3(255, 0, 0));
    EXPECT_EQ(canvas.At(16, 16), glm::ivec3(0));
}

TEST(EngineWithoutAContext, FailsInsteadOfBlocking)
{
    // A single stop may not end the window system, so it is repeated until it no longer runs.
    while (Platform::IsWindowSystemRunning())
        Platform::StopWindowSystem();
    const EngineHandle engine = CreateEngine();
    EXPECT_EQ(UpdateStockModel(engine), UpdateOutcome::Failed);
    EXPECT_TRUE(RunLucidraCompare(engine));
    DestroyEngine(engine);
}

TEST(LucidraGate, WaitsForTheCameraToRestButNotForAChangedModel)
{
    using namespace std::chrono_literals;
    // Times are passed in, so the test needs no sleeping.
    Qrx::LucidraGate gate;
    const auto start = Qrx::LucidraGate::Clock::now();
    gate.ModelChanged();
    EXPECT_FALSE(gate.IsDue(start + 1s)) << "no view yet";

    gate.ViewChanged(start);
    gate.ViewChanged(start + 50ms);
    // The rest counts from the latest change of view, at 50 ms: 50 ms have passed here and 66 ms
    // in the next check, which is enough.
    EXPECT_FALSE(gate.IsDue(start + 100ms));
    EXPECT_TRUE(gate.IsDue(start + 116ms));
    gate.BeginComparison();
    // Beginning a comparison settles the request, and waiting longer does not bring it back.
    EXPECT_FALSE(gate.IsDue(start + 1s));
    gate.ModelChanged();
    // A new model is due at once, as the view has been at rest all along.
    EXPECT_TRUE(gate.IsDue(start + 117ms));
}

TEST(DebugRecorder, WritesTaggedSectionsThatFillTheFile)
{
    // Returns the leading word of the image followed by the tag of each section.
    const auto headerAndTags = [](const Qrx::EngineInputs& inputs)
    {
        const std::vector<std::byte> image = Qrx::DebugRecorder::EncodeStep(inputs, {});
        const auto wordAt = [&](size_t offset)
        {
            uint32_t word = 0;
            std::memcpy(&word, &image.at(offset), sizeof word);
            return word;
        };
        std::vector<uint32_t> words{wordAt(0)};
        // A section is 8 bytes for its length and then that many bytes, the tag first. One of
        // length 12 at offset 4 has its tag at 12 and ends at 24. The loop must land exactly on
        // the end: if it oversteps, at() throws.
        for (size_t offset = 4; offset != image.size(); offset += 8 + wordAt(offset))
            words.push_back(wordAt(offset + 8));
        return words;
    };

    Qrx::EngineInputs inputs;
    inputs.elements = std::make_shared<Qrx::EngineInputs::Elements>(3);
    // The leading word is one less than the number of tags, here 10 for 11. With a field, tag 12
    // takes the place of 5, 10 and 11.
    EXPECT_EQ(headerAndTags(inputs), (std::vector<uint32_t>{10, 0, 3, 4, 13, 7, 6, 5, 10, 11, 1, 9}));
    inputs.field = std::make_shared<Qrx::StockField>(Qrx::StockField{{1, 2, 3, 4, 5}});
    EXPECT_EQ(headerAndTags(inputs), (std::vector<uint32_t>{8, 0, 3, 4, 13, 7, 6, 12, 1, 9}));

    const TempFolder folder;
    // The folder does not exist, and a recording that cannot be written must be reported by an
    // exception.
    EXPECT_THROW(Qrx::DebugRecorder::WriteStep(folder.Path() / "missing" / "test.bin", inputs, {}), std::runtime_error);
}
} // namespace
