// What the host reads back of its commands and settings: the same right after the call as once a frame has applied
// it, in a view with a camera and in one without, with a stock and without.

#include "tests/support/StockScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <type_traits>

namespace Testing
{
namespace
{

struct ViewKind
{
    Placement placement;
    bool stock;
    const char* name;
};

constexpr ViewKind kViewKinds[] = {
    {Placement::Offscreen, true, "with a camera and a stock"},
    {Placement::Offscreen, false, "with a camera, without a stock"},
    {Placement::Hidden, true, "without a camera, with a stock"},
    {Placement::Hidden, false, "without a camera or a stock"},
};

constexpr uint32_t kLastCommand = static_cast<uint32_t>(Command::ToggleCollisionPanel);

/// The bytes of a setting whose every byte is a field's.
template <typename Record>
std::string Bytes(const Record& record)
{
    static_assert(std::has_unique_object_representations_v<Record>, "print a record with padding field by field");
    std::ostringstream text;
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
    for (size_t at = 0; at < sizeof(record); ++at)
        text << ' ' << static_cast<int>(bytes[at]);
    return text.str();
}

// The settings with padding or floats, field by field: what lies between the fields is nobody's.
std::string Fields(const StockCompareSettings& compare)
{
    std::ostringstream text;
    text << ' ' << compare.enabled << ' ' << compare.tolerance << ' ' << compare.offset;
    return text.str();
}

std::string Fields(const CollisionDetectionSettings& collisions)
{
    std::ostringstream text;
    text << ' ' << collisions.tolerance << ' ' << int{collisions.reportAll} << ' ' << static_cast<int>(collisions.mode)
         << ' ' << int{collisions.collideHiddenParts};
    return text.str();
}

std::string Fields(const MachineOrigin& origin)
{
    std::ostringstream text;
    text << ' ' << origin.x << ' ' << origin.y << ' ' << origin.z;
    return text.str();
}

/// Everything that the host reads back of the questions and the settings, one line each.
std::string ReadBack(Render* view)
{
    std::ostringstream text;
    text << "answers";
    for (uint32_t id = 0; id <= static_cast<uint32_t>(Question::CollisionPanelShown); ++id)
    {
        // How far a local stock of the view reaches is decided by the picture that the frame draws.
        if (Question{id} != Question::LocalStock)
            text << ' ' << id << '=' << OSV_Question(view, Question{id});
    }
    text << "\nstock kind " << static_cast<int>(OSV_GetStock(view).kind);
    text << "\ncompare" << Fields(OSV_GetStockCompare(view));
    text << "\ncollisions" << Fields(OSV_GetCollisionDetectionSettings(view));
    text << "\nhighlight" << Bytes(OSV_GetCollisionHighlightSettings(view));
    text << "\nplane" << Bytes(OSV_GetCuttingPlane(view));
    text << "\ntoolpath mode " << static_cast<int>(OSV_GetToolpathMode(view));
    text << "\nremoval" << Bytes(OSV_GetStockRemovalSettings(view));
    text << "\nprecision " << OSV_GetGeometryPrecision(view);
    text << "\norigin" << Fields(OSV_GetMachineOrigin(view));
    return text.str();
}

class HostRecord : public testing::TestWithParam<ViewKind>
{
protected:
    HostRecord() : scene(GetParam().placement, 320, 240)
    {
        scene.Set(HostTools{FlatMill(3, 20)});
        scene.Set(ToolpathBuilder().Tool("T1", {0, 0, 10}).Feed({30, 0, 10}).Feed({30, 30, 10}));
        GiveStock();
        scene.RunFrame();
    }

    void GiveStock()
    {
        if (GetParam().stock)
            scene.Set(BoxStock({-5, -5, 0}, {35, 35, 10}));
    }

    /// Calls `call`, and expects the host to read back the same at once as after the frame that applies it.
    void ExpectSameAfterAFrame(const std::function<void()>& call)
    {
        call();
        const std::string atOnce = ReadBack(scene.view);
        scene.RunFrame();
        EXPECT_EQ(atOnce, ReadBack(scene.view)) << "at once, and after a frame";

        // A position that a command or the playback asks for while the stock still cuts for the one before is
        // reported, however fast the frames come; nothing else is.
        for (const std::string& error : TakeErrorMessages())
            EXPECT_EQ(error, "A previous cut was already running");
    }

    StockScene scene;
};

TEST_P(HostRecord, EveryCommandReadsBackAtOnceAsAfterTheFrame)
{
    // Each command once from the view as it starts, and once more on the way back, from what the others left.
    std::vector<uint32_t> commands;
    for (uint32_t command = 0; command <= kLastCommand; ++command)
        commands.push_back(command);
    for (uint32_t command = kLastCommand + 1; command-- > 0;)
        commands.push_back(command);

    for (const uint32_t command : commands)
    {
        SCOPED_TRACE(testing::Message() << "command " << command);
        ExpectSameAfterAFrame([&] { EXPECT_EQ(OSV_Command(scene.view, Command{command}), 0); });
        if (Command{command} == Command::RemoveStock)
            GiveStock();
    }
}

TEST_P(HostRecord, EverySettingReadsBackAtOnceAsAfterTheFrame)
{
    Render* const view = scene.view;
    CollisionDetectionSettings collisions;
    collisions.tolerance = 0.5f;
    collisions.mode = CollisionMode{2};
    CollisionHighlightSettings highlight;
    highlight.flags[1] = 0;
    StockRemovalSettings removal;
    removal.colorByTool = true;
    const StockCompareSettings compare{.enabled = true, .tolerance = 0.25f, .offset = 0.1f};
    const MachineOrigin origin{1, 2, 3};

    // Each in the order given, so that lengths are read back in the unit that was set before them; the odd values
    // are those that the view adjusts.
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"plane", [&] { OSV_SetCuttingPlane(view, {.mode = CuttingPlaneMode::YPlus, .followTool = 1}); }},
        {"unknown plane", [&] { OSV_SetCuttingPlane(view, {.mode = CuttingPlaneMode{9}, .clipGeometries = 2}); }},
        {"compare", [&] { OSV_SetStockCompare(view, &compare); }},
        {"collisions", [&] { OSV_SetCollisionDetectionSettings(view, collisions); }},
        {"inches", [&] { OSV_SetUnits(view, static_cast<uint32_t>(MachineUnit::Imperial)); }},
        {"compare in inches", [&] { OSV_SetStockCompare(view, &compare); }},
        {"collisions in inches", [&] { OSV_SetCollisionDetectionSettings(view, collisions); }},
        {"origin in inches", [&] { OSV_SetMachineOrigin(view, &origin); }},
        {"an unknown unit", [&] { OSV_SetUnits(view, 7); }},
        {"millimetres", [&] { OSV_SetUnits(view, static_cast<uint32_t>(MachineUnit::Metric)); }},
        {"highlight", [&] { OSV_SetCollisionHighlightSettings(view, highlight); }},
        {"toolpath mode", [&] { OSV_SetToolpathMode(view, ToolpathMode{2}); }},
        {"unknown toolpath mode", [&] { OSV_SetToolpathMode(view, ToolpathMode{9}); }},
        {"removal", [&] { OSV_SetStockRemovalSettings(view, removal); }},
        {"precision", [&] { OSV_SetGeometryPrecision(view, 0.05, 1); }},
        {"enhance", [&] { OSV_SetStockEnhanceSettings(view, {.enhance = false}); }},
        {"plane off", [&] { OSV_SetCuttingPlane(view, {.mode = CuttingPlaneMode::Off, .clipGeometries = 1}); }},
        {"stock removed", [&] { OSV_Command(view, Command::RemoveStock); }},
    };
    for (const auto& [name, call] : calls)
    {
        SCOPED_TRACE(name);
        ExpectSameAfterAFrame(call);
    }
}

INSTANTIATE_TEST_SUITE_P(EachKindOfView, HostRecord, testing::ValuesIn(kViewKinds),
                         [](const testing::TestParamInfo<ViewKind>& kind)
                         {
                             std::string name;
                             for (const char* letter = kind.param.name; *letter; ++letter)
                                 if (std::isalnum(static_cast<unsigned char>(*letter)))
                                     name += *letter;
                             return name;
                         });

} // namespace
} // namespace Testing
