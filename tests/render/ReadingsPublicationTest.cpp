// The view publishes what the host's questions and getters read only when it has changed: an idle view copies nothing,
// and whatever the host changes, whether a setter, a command or the work that the frame does, is published by the next
// frame.

#include "tests/render/InsideView.h"
#include "tests/support/StockScene.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace Testing
{
namespace
{

/// What the host's getters read, and what they would read if the view published now.
std::pair<ViewReadings, ViewReadings> PublishedAndNow(const Scene& scene)
{
    const std::lock_guard lock(scene.view->Lock());
    return {scene.view->Host().Readings(), scene.view->ReadView()};
}

uint64_t Version(const Scene& scene)
{
    return scene.view->Host().ReadingsVersion();
}

void SetSlotJob(StockScene& scene)
{
    scene.Set(HostTools{FlatMill(5, 30)});
    scene.Set(ToolpathBuilder().Tool("T1", {-20, 0, 5}).Feed({-20, 0, -2}).Feed({20, 0, -2}));
    scene.Set(BoxStock({-10, -10, -10}, {10, 10, 0}));
}

TEST(ReadingsPublication, AnIdleViewPublishesNothingFrameAfterFrame)
{
    StockScene scene(Placement::Offscreen, 320, 240);
    SetSlotJob(scene);
    scene.CutTo(1.0);

    // Once the refinement and the animations are over, frames go on and the readings stay.
    const auto stillFor = [&](uint64_t frames)
    {
        const uint64_t before = Version(scene);
        AwaitFrames(scene, frames);
        return Version(scene) == before;
    };
    ASSERT_TRUE(Eventually([&] { return stillFor(5); }));
    EXPECT_TRUE(stillFor(20));

    const auto [published, now] = PublishedAndNow(scene);
    EXPECT_TRUE(published == now) << "an idle view publishes nothing because nothing changed";

    // A setter that changes nothing moves the version with its request, and the frame that applies it publishes
    // nothing further.
    const uint64_t idle = Version(scene);
    OSV_SetStockRemovalSettings(scene.view, OSV_GetStockRemovalSettings(scene.view));
    EXPECT_NE(Version(scene), idle);
    AwaitFrames(scene);
    EXPECT_TRUE(stillFor(3));
}

/// Whether the one field of the readings is the same in both.
using SameField = std::function<bool(const ViewReadings&, const ViewReadings&)>;

template <auto field>
bool Same(const ViewReadings& a, const ViewReadings& b)
{
    return a.*field == b.*field;
}

template <auto field>
bool SameOfStock(const ViewReadings& a, const ViewReadings& b)
{
    return a.stock.*field == b.stock.*field;
}

bool SameAnswer(Question question, const ViewReadings& a, const ViewReadings& b)
{
    return a.Answer(question) == b.Answer(question);
}

// A table over the readings' fields, each changed as a host changes it, through the exports; changes that take the
// frame's work (a collision run, a refinement, a comparison, a machine) included. However the change came, the frame
// after it has published it: what the getters read is what the view would publish now.
TEST(ReadingsPublication, EveryChangeIsPublishedByTheNextFrame)
{
    StockScene scene(Placement::Offscreen, 320, 240);
    SetSlotJob(scene);
    scene.RunFrame();

    StockRemovalSettings removal;
    removal.colorByTool = true;
    const StockCompareSettings compare{.enabled = true, .tolerance = 0.25f, .offset = 0.1f};
    CollisionDetectionSettings collisions;
    collisions.tolerance = 0.5f;
    CollisionHighlightSettings highlight;
    highlight.flags[1] = 0;
    const MachineOrigin origin{1, 2, 3};
    const HostStockDefinition otherStock = BoxStock({-12, -12, -10}, {12, 12, 0});
    // Straight down on the stock, orthographic.
    LucidraParameters lucidra{
        .width = 16, .height = 16, .cameraPosition = {0, 50, 0}, .viewDirection = {0, -1, 0}, .perspective = 2};
    const glm::mat4 camera = glm::ortho(-16.0f, 16.0f, -16.0f, 16.0f, 1.0f, 100.0f) *
                             glm::lookAt(glm::vec3(0, 50, 0), glm::vec3(0.0f), glm::vec3(0, 0, -1));
    std::memcpy(lucidra.cameraMatrix, glm::value_ptr(camera), sizeof lucidra.cameraMatrix);

    const struct
    {
        const char* name;
        std::function<void(StockScene&)> change;
        SameField same;
    } changes[] = {
        {"a switch", [](StockScene& s) { OSV_Command(s.view, Command::ToggleToolpath); },
         [](auto& a, auto& b) { return SameAnswer(Question::ToolpathShown, a, b); }},
        {"a camera mode", [](StockScene& s) { OSV_Command(s.view, Command::DragPans); },
         [](auto& a, auto& b) { return SameAnswer(Question::DragPans, a, b); }},
        {"the removal", [&](StockScene& s) { OSV_SetStockRemovalSettings(s.view, removal); },
         Same<&ViewReadings::removal>},
        {"the comparison", [&](StockScene& s) { OSV_SetStockCompare(s.view, &compare); }, Same<&ViewReadings::compare>},
        {"the collision settings", [&](StockScene& s) { OSV_SetCollisionDetectionSettings(s.view, collisions); },
         Same<&ViewReadings::collisionDetection>},
        {"the highlight", [&](StockScene& s) { OSV_SetCollisionHighlightSettings(s.view, highlight); },
         Same<&ViewReadings::collisionHighlight>},
        {"the plane", [](StockScene& s) { OSV_SetCuttingPlane(s.view, {.mode = CuttingPlaneMode::YPlus}); },
         Same<&ViewReadings::cuttingPlane>},
        {"the toolpath mode", [](StockScene& s) { OSV_SetToolpathMode(s.view, ToolpathMode{2}); },
         Same<&ViewReadings::toolpathMode>},
        {"the precision", [](StockScene& s) { OSV_SetGeometryPrecision(s.view, 0.05, 1); },
         Same<&ViewReadings::geometryPrecision>},
        {"the origin", [&](StockScene& s) { OSV_SetMachineOrigin(s.view, &origin); },
         Same<&ViewReadings::machineOrigin>},
        {"a machine's table",
         [](StockScene& s)
         {
             OSV_CreateMachine(s.view, uR"({"Unit": "Metric", "CenterTable": [0, 1, 2]})", DefinitionLayout::Definition,
                               MachineUnit::Metric);
         },
         Same<&ViewReadings::defaultMachineOrigin>},
        {"the units", [](StockScene& s) { OSV_SetUnits(s.view, static_cast<uint32_t>(MachineUnit::Imperial)); },
         Same<&ViewReadings::unitFactor>},
        {"a collision run, which measures the final stock",
         [](StockScene& s)
         {
             s.CutTo(1.0);
             ASSERT_EQ(OSV_RunCollisionDetection(s.view), 0);
             ASSERT_TRUE(s.events.WaitFor(ListenerCode::CollisionFinished));
         },
         SameOfStock<&StockReadings::finalVolume>},
        {"a refinement", [](StockScene& s) { s.Refined(); }, SameOfStock<&StockReadings::refined>},
        {"a comparison",
         [&](StockScene& s)
         {
             ASSERT_EQ(OSV_CalculateLucidra(s.view, &lucidra, 1), 0);
             ASSERT_EQ(s.events.WaitFor(ListenerCode::LucidraReady), 1);
         },
         SameOfStock<&StockReadings::lucidra>},
        {"an invalidated stock", [](StockScene& s) { OSV_InvalidateStock(s.view); },
         SameOfStock<&StockReadings::finalVolume>},
        {"a new stock", [&](StockScene& s) { s.Set(otherStock); }, SameOfStock<&StockReadings::definition>},
        {"the stock removed", [](StockScene& s) { OSV_Command(s.view, Command::RemoveStock); },
         SameOfStock<&StockReadings::initialVolume>},
    };
    for (const auto& [name, change, same] : changes)
    {
        SCOPED_TRACE(name);
        const ViewReadings before = PublishedAndNow(scene).first;
        const uint64_t version = Version(scene);
        change(scene);
        AwaitFrames(scene);

        const auto [published, now] = PublishedAndNow(scene);
        EXPECT_FALSE(same(before, published)) << "the change changes what the host reads";
        EXPECT_TRUE(same(published, now)) << "published by the next frame";
        EXPECT_NE(Version(scene), version);
    }
    for (const std::string& error : TakeErrorMessages())
        ADD_FAILURE() << error;
}

} // namespace
} // namespace Testing
