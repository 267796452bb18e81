// The stock's getters answer from what the view publishes, at once and also while it is busy, and its exports that
// wait for a result wait for that alone.

#include "tests/render/InsideView.h"
#include "tests/support/StockScene.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <mutex>

namespace Testing
{
namespace
{

// A flat mill of radius 5 runs 2 deep right through the middle of a box of 20 x 20 x 10: a slot of 20 x 10 x 2.
constexpr double kInitialVolume = 4000.0;
constexpr double kFinalVolume = kInitialVolume - 400.0;
constexpr double kVolumeTolerance = 0.01;

void SetSlotJob(StockScene& scene)
{
    ToolpathBuilder path;
    scene.Set(HostTools{FlatMill(5, 30)});
    scene.Set(path.Tool("T1", {-20, 0, 5}).Feed({-20, 0, -2}).Feed({20, 0, -2}));
    scene.Set(BoxStock({-10, -10, -10}, {10, 10, 0}));
}

/// Straight down on the stock, orthographic, half a millimetre a pixel.
LucidraParameters TopView()
{
    const glm::mat4 camera = glm::ortho(-16.0f, 16.0f, -16.0f, 16.0f, 1.0f, 100.0f) *
                             glm::lookAt(glm::vec3(0, 50, 0), glm::vec3(0.0f), glm::vec3(0, 0, -1));
    LucidraParameters parameters{
        .width = 64, .height = 64, .cameraPosition = {0, 50, 0}, .viewDirection = {0, -1, 0}, .perspective = 2};
    std::memcpy(parameters.cameraMatrix, glm::value_ptr(camera), sizeof parameters.cameraMatrix);
    return parameters;
}

/// What the getters of the stock's definition and volumes say.
struct StockAnswers
{
    StockKind kind = StockKind::None;
    std::array<float, 3> boxMaximum{};
    int32_t refinementRounds = 0;
    uint8_t lucidraMode = 0;
    bool initialValid = false;
    double initial = 0.0;
    bool finalValid = false;
    double final = 0.0;

    explicit StockAnswers(Render* view)
    {
        const HostStockDefinition stock = OSV_GetStock(view);
        kind = stock.kind;
        std::ranges::copy(stock.boxMaximum, boxMaximum.begin());
        refinementRounds = stock.refinementRounds;
        lucidraMode = stock.lucidraMode;
        const StockVolumeResult initialVolume = OSV_GetInitialStockVolume(view);
        const StockVolumeResult finalVolume = OSV_GetFinalStockVolume(view);
        std::tie(initialValid, initial, finalValid, final) =
            std::tuple(initialVolume.valid != 0, initialVolume.volume, finalVolume.valid != 0, finalVolume.volume);
    }

    bool operator==(const StockAnswers&) const = default;
};

std::ostream& operator<<(std::ostream& out, const StockAnswers& answers)
{
    return out << "kind " << int(answers.kind) << ", box max x " << answers.boxMaximum[0] << ", rounds "
               << answers.refinementRounds << ", lucidra " << int(answers.lucidraMode) << ", initial "
               << answers.initialValid << " " << answers.initial << ", final " << answers.finalValid << " "
               << answers.final;
}

// A getter that took the view lock would never return here. Each setter's change reads back at once, while the view is
// still held, as the view then has it once a frame has applied it.
TEST(StockReadings, GettersAnswerAtOnceWhileTheViewIsHeldAsTheFrameThenLeavesThem)
{
    StockScene scene;
    SetSlotJob(scene);
    scene.CutTo(1.0);
    ASSERT_EQ(OSV_RunCollisionDetection(scene.view), 0);
    ASSERT_TRUE(scene.events.WaitFor(ListenerCode::CollisionFinished));

    // A refined mesh and the maps of a comparison, which removing the stock takes away.
    ASSERT_GT(scene.Refined().triangles.size(), 0u);
    const LucidraParameters parameters = TopView();
    ASSERT_EQ(OSV_CalculateLucidra(scene.view, &parameters, 1), 0);
    ASSERT_EQ(scene.events.WaitFor(ListenerCode::LucidraReady), 1);
    const LucidraResult maps = OSV_GetLucidraResult(scene.view);
    ASSERT_EQ(maps.width, parameters.width);
    OSV_DeleteLucidraResult(maps);
    std::pair<uint32_t, uint32_t> heldMeshAndMaps{1, 1};

    const StockAnswers before(scene.view);
    EXPECT_EQ(before.kind, StockKind::BoxByCorners);
    ASSERT_TRUE(before.initialValid && before.finalValid);
    EXPECT_NEAR(before.initial, kInitialVolume, kVolumeTolerance * kInitialVolume);
    EXPECT_NEAR(before.final, kFinalVolume, kVolumeTolerance * kFinalVolume);

    struct Step
    {
        const char* name;
        std::function<void(Render*)> call;
        std::function<void(const StockAnswers&)> check;
    };
    const Step steps[] = {
        {"enhance settings",
         [](Render* view) { OSV_SetStockEnhanceSettings(view, {.refinementRounds = 5, .lucidraMode = true}); },
         [](const StockAnswers& answers)
         {
             EXPECT_EQ(answers.refinementRounds, 5);
             EXPECT_EQ(answers.lucidraMode, 1);
         }},
        {"inches", [](Render* view) { OSV_SetUnits(view, 1); },
         [](const StockAnswers& answers) { EXPECT_FLOAT_EQ(answers.boxMaximum[0], float(10 / 25.4)); }},
        {"invalidated stock", [](Render* view) { OSV_InvalidateStock(view); },
         [&](const StockAnswers& answers)
         {
             EXPECT_FALSE(answers.finalValid);
             EXPECT_EQ(answers.initial, before.initial);
         }},
        {"removed stock",
         [&](Render* view)
         {
             OSV_Command(view, Command::RemoveStock);
             const LucidraResult maps = OSV_GetLucidraResult(view);
             heldMeshAndMaps = {OSV_GetRefinedMesh(view, nullptr).count, maps.width};
             OSV_DeleteLucidraResult(maps);
         },
         [&](const StockAnswers& answers)
         {
             EXPECT_EQ(answers.kind, StockKind::None);
             EXPECT_FALSE(answers.initialValid);
             EXPECT_EQ(heldMeshAndMaps, std::pair(0u, 0u));
         }},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        std::optional<StockAnswers> held;
        {
            const HeldView busy(scene);
            step.call(scene.view);
            held.emplace(scene.view);
        }
        step.check(*held);
        AwaitFrames(scene);
        EXPECT_EQ(*held, StockAnswers(scene.view));
    }
}

// The listener is called on the render thread and on the collision run's, and may call the getter of what each code
// promises: the volumes, the refined mesh and its deviations, the comparison's maps.
TEST(StockReadings, TheListenerReadsWhatEachCodePromises)
{
    StockScene scene(Placement::Hidden, 640, 480);
    std::mutex mutex;
    std::vector<StockVolumeResult> initialAtEnds;
    StockVolumeResult finalAtEnd{};
    uint32_t refinedCount = 0;
    bool deviationsWith16 = false;
    bool refinedWith15 = true;
    uint32_t lucidraWidth = 0;
    bool lucidraDistances = false;
    scene.events.onEvent = [&](ListenerCode code, int32_t value)
    {
        const std::lock_guard lock(mutex);
        switch (code)
        {
        case ListenerCode::StockFinished: initialAtEnds.push_back(OSV_GetInitialStockVolume(scene.view)); break;
        case ListenerCode::CollisionFinished: finalAtEnd = OSV_GetFinalStockVolume(scene.view); break;
        case ListenerCode::StockMeshFinished:
            if (value == 100 && refinedWith15)
                refinedCount = OSV_GetRefinedMesh(scene.view, nullptr).count;
            break;
        case ListenerCode::CompareValuesReady:
            deviationsWith16 = OSV_GetRefinedMesh(scene.view, nullptr).values != nullptr;
            break;
        case ListenerCode::LucidraReady:
        {
            const LucidraResult maps = OSV_GetLucidraResult(scene.view);
            lucidraWidth = maps.width;
            lucidraDistances = maps.distance != nullptr;
            OSV_DeleteLucidraResult(maps);
            break;
        }
        default: break;
        }
    };

    SetSlotJob(scene);
    scene.CutTo(1.0);
    ASSERT_EQ(OSV_RunCollisionDetection(scene.view), 0);
    ASSERT_TRUE(scene.events.WaitFor(ListenerCode::CollisionFinished));
    OSV_RunMeshRefinement(scene.view);
    ASSERT_EQ(scene.events.WaitFor(ListenerCode::StockMeshFinished), 100);
    const LucidraParameters parameters = TopView();
    ASSERT_EQ(OSV_CalculateLucidra(scene.view, &parameters, 1), 0);
    ASSERT_EQ(scene.events.WaitFor(ListenerCode::LucidraReady), 1);

    // The deviations come with a workpiece to compare with; the first mesh after code 16 has them.
    {
        const std::lock_guard lock(mutex);
        refinedWith15 = false;
    }
    const std::vector<SimTriangle> part = BoxTriangles({-10, -10, -10}, {10, 10, -2});
    GeometryRecord workpiece{.kind = GeometryKind::Workpiece, .triangles = part.data()};
    workpiece.triangleCount = static_cast<int32_t>(part.size());
    std::u16string_view(u"part").copy(workpiece.id, 36);
    ASSERT_EQ(OSV_CreateGeometries(scene.view, {&workpiece, 1}, false), 0);
    const StockCompareSettings compare{.enabled = true, .tolerance = 0.5f};
    OSV_SetStockCompare(scene.view, &compare);
    OSV_RunMeshRefinement(scene.view);
    ASSERT_EQ(scene.events.WaitFor(ListenerCode::StockMeshFinished), 100);
    ASSERT_EQ(scene.events.WaitFor(ListenerCode::CompareValuesReady), 100);

    const std::lock_guard lock(mutex);
    ASSERT_FALSE(initialAtEnds.empty());
    EXPECT_TRUE(initialAtEnds.front().valid);
    EXPECT_NEAR(initialAtEnds.front().volume, kInitialVolume, kVolumeTolerance * kInitialVolume);
    EXPECT_TRUE(finalAtEnd.valid);
    EXPECT_NEAR(finalAtEnd.volume, kFinalVolume, kVolumeTolerance * kFinalVolume);
    EXPECT_GT(refinedCount, 0u);
    EXPECT_TRUE(deviationsWith16);
    EXPECT_EQ(lucidraWidth, parameters.width);
    EXPECT_TRUE(lucidraDistances);
    // Handed once: the next mesh comes without them.
    EXPECT_EQ(OSV_GetRefinedMesh(scene.view, nullptr).values, nullptr);
}

/// The exports that wait for a result, each with whether its result is the one that it waited for.
struct WaitingExport
{
    const char* name;
    std::function<bool(Render*)> call;
};

std::vector<WaitingExport> WaitingExports(const std::filesystem::path& folder)
{
    return {
        // The stock rises by a millimetre each time, and reads back so at once, also in the listener.
        {"new stock",
         [](Render* view)
         {
             const float top = OSV_GetStock(view).boxMaximum[2] + 1.0f;
             return OSV_CreateStock(view, BoxStock({-10, -10, -10}, {10, 10, top})) == 0 &&
                    OSV_GetStock(view).boxMaximum[2] == top;
         }},
        {"surface", [](Render* view) { return OSV_GetCurrentStockModel(view, nullptr).count > 0; }},
        {"rendering data", [](Render* view) { return OSV_GetStockRenderingData(view).wordCount > 0; }},
        {"dexels", [](Render* view) { return OSV_GetDexelData(view).cellSize > 0.0f; }},
        {"solid",
         [folder](Render* view) { return OSV_ExportSolid(view, (folder / "stock.stl").u16string().c_str()) == 0; }},
        {"session", [folder](Render* view)
         { return OSV_ExportSimulation(view, (folder / "view.KorvaSimData").u16string().c_str()) == 0; }},
    };
}

// Each leaves a task for the frame, which runs once the view is no longer busy; and in the listener, on the render
// thread, where no frame can come, each returns with what there is.
TEST(StockReadings, WaitingExportsGetTheirResultsAfterABusyViewAndInTheListener)
{
    StockScene scene;
    SetSlotJob(scene);
    scene.CutTo(1.0);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "ostrel-stock-waits";
    std::filesystem::create_directories(folder);

    for (const WaitingExport& wait : WaitingExports(folder))
    {
        SCOPED_TRACE(wait.name);
        std::future<bool> result;
        {
            const HeldView busy(scene);
            result = std::async(std::launch::async, [&] { return wait.call(scene.view); });
        }
        EXPECT_TRUE(result.get());
    }
    EXPECT_GT(std::filesystem::file_size(folder / "view.KorvaSimData"), 0u);
    // The solid is written on after its export has returned, and another would not start meanwhile.
    while (OSV_Question(scene.view, Question::ExportingSolid))
        scene.RunFrame();
    EXPECT_GT(std::filesystem::file_size(folder / "stock.stl"), 0u);

    std::vector<std::pair<const char*, bool>> inListener;
    scene.events.onEvent = [&](ListenerCode code, int32_t)
    {
        if (code != ListenerCode::StockFinished || !inListener.empty())
            return;
        for (const WaitingExport& wait : WaitingExports(folder))
            inListener.emplace_back(wait.name, wait.call(scene.view));
    };
    scene.Seek(0.5);
    ASSERT_EQ(scene.events.WaitFor(ListenerCode::StockFinished), 100);
    scene.RunFrame();
    ASSERT_EQ(inListener.size(), WaitingExports(folder).size());
    for (const auto& [name, succeeded] : inListener)
        EXPECT_TRUE(succeeded) << name;
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace Testing
