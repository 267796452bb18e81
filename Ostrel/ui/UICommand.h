/*
 * Numbers the toolbar's commands and maps the animation commands to toolpath display modes. The
 * mapping is arithmetic on the enumerator values, so the order and spacing of that group matter to
 * both functions below.
 */
#pragma once

#include <cstdint>

namespace Ostrel
{

/// What a toolbar button or menu row asks of the view. The toolbar hands out at most one a frame.
enum class UICommand : std::uint32_t
{
    None = 0,
    ShowHead = 1,
    ShowTable = 2,
    ShowBase = 3,
    ShowWorkpiece = 4,
    ShowFixture = 5,
    ZoomWindow = 6,
    CrossSection = 7,
    ViewReset = 8,
    StopToolChange = 9,
    StopCollision = 10,
    StopRapidToStock = 11,
    StopSpindleStopped = 12,
    StopHolderToStock = 13,
    StopToolAndModels = 14,
    StopTravelLimits = 15,
    StopOptional = 16,
    ShowToolpath = 17,
    ShowPoints = 18,
    ShowRapidMoves = 19,
    ShowCuttingMoves = 20,
    ShowToolVectors = 21,
    HighlightArcs = 22,
    HighlightElements = 23,
    LargeToolpath = 24,
    ShowBoundingBox = 25,
    ShowOrigin = 26,
    // AnimateAll to AnimateCurrentOperation must stay one unbroken run in this order: the range
    // test compares against its two ends, and the mode is the distance from AnimateAll.
    AnimateAll = 27,
    AnimateFromStart = 28,
    AnimateRemainingDimmed = 29,
    AnimateToEnd = 30,
    AnimateMode4 = 31,
    AnimateCurrentZ = 32,
    AnimateTail = 33,
    AnimateFromLastRapid = 34,
    AnimateFromLastToolChange = 35,
    AnimateCurrentOperation = 36,
    TrackTool = 37,
    LoopSimulation = 38,
    ShowTool = 39,
    ShowHolder = 40,
    ViewTop = 41,
    ViewBottom = 42,
    ViewFront = 43,
    ViewBack = 44,
    ViewLeft = 45,
    ViewRight = 46,
    ViewFromTool = 47,
    AlignHorizon = 48,
    Orthographic = 49,
    Perspective = 50,
    ShowStock = 51,
    SaveStockStl = 52,
    ColorByOperation = 53,
    ColorByTool = 54,
    ColorLoop = 55,
    PlaneXPlus = 56,
    PlaneXMinus = 57,
    PlaneYPlus = 58,
    PlaneYMinus = 59,
    PlaneZPlus = 60,
    PlaneZMinus = 61,
    ShowCompare = 62,
    CompareColors = 63,
    MeasureDistance = 64,
};

constexpr bool IsAnimationCommand(UICommand command)
{
    return command >= UICommand::AnimateAll && command <= UICommand::AnimateCurrentOperation;
}

/// The toolpath display mode that one of the `Animate` commands selects.
constexpr std::uint32_t AnimationModeOf(UICommand command)
{
    // The last command lies 9 after AnimateAll but stands for mode 10, so it can't go through the
    // subtraction.
    constexpr std::uint32_t kCurrentOperationMode = 10; // mode 9 has no command
    if (command == UICommand::AnimateCurrentOperation)
        return kCurrentOperationMode;
    // AnimateCurrentZ gives 32 - 27 = 5. The argument must satisfy IsAnimationCommand: a value
    // below AnimateAll would wrap around to a huge unsigned number.
    return static_cast<std::uint32_t>(command) - static_cast<std::uint32_t>(UICommand::AnimateAll);
}

} // namespace Ostrel
