// Mills a slot through a block and prints how many triangles the result has.
#include <Ostrel/Ostrel.h>

#include <cstdio>
#include <semaphore>

using namespace Ostrel;

struct Listener : CallbackListener
{
    void Notify(ListenerCode code, int32_t) override
    {
        if (code == ListenerCode::StockFinished)
            finished.release();
    }
    // Counts instead of flagging, so a release that comes before main reaches acquire() is not
    // lost.
    std::counting_semaphore<> finished{0};
};

int main()
{
    OSV_Hint(Hint::HiddenWindow, 1);
    Render* view = OSV_InitOpenGL() ? OSV_CreateView(nullptr) : nullptr;
    if (!view)
        return 1;

    // Half the cutter's outline, with x as the distance from its axis: radius 5 and length 30,
    // which makes a slot 10 wide.
    const ProfileSegment profile[] = {{.x = 0, .y = 0}, {.x = 5, .y = 0}, {.x = 5, .y = 30}, {.x = 0, .y = 30}};
    const HostToolSection cutter{.segments = profile, .segmentCount = 4};
    const ToolTableEntry tool{.id = u"mill", .sections = &cutter, .sectionCount = 1};
    const HostToolTable tools{.tools = &tool, .toolCount = 1};
    OSV_SetToolTable(view, &tools);

    const HostToolChange change{"mill", 0};
    // Both ends lie 10 beyond the block, more than the cutter's radius of 5, so the slot is open
    // at both ends.
    const ToolpathMove moves[] = {{.end = {-60, 0, -5}}, {.type = MoveType::Feed, .end = {60, 0, -5}}};
    const HostToolpath toolpath{.toolChanges = {&change, 1}, .moves = {moves, 2}};
    OSV_SetToolpath(view, &toolpath);
    OSV_CreateStock(view, {.kind = StockKind::BoxByCorners, .boxMinimum = {-50, -30, -20}, .boxMaximum = {50, 30, 0}});

    Listener listener;
    // Set before the simulation starts, so that its end cannot go unnoticed. The listener also
    // outlives the view, which is closed first.
    OSV_SetCallbackListener(view, &listener);
    OSV_Command(view, Command::RunSimulation);
    OSV_SetProgress(view, 1.0, ProgressMode::TimeFraction);
    listener.finished.acquire();
    std::printf("%u triangles\n", OSV_GetCurrentStockModel(view, nullptr).count);

    OSV_CloseView(view);
    OSV_TerminateOpenGL();
}
