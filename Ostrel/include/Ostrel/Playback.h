#pragma once

#include "Ostrel/Base.h"

#include <cstdint>

/// The playback position: where the tool stands and how far the stock is cut. ListenerCode::StockFinished tells when
/// the stock has followed a new position.
namespace Ostrel
{

enum class ProgressMode : uint32_t
{
    TimeFraction = 0,     ///< 0 to 1 of the toolpath's time.
    DistanceFraction = 1, ///< 0 to 1 of its length.
    Time = 2,             ///< In the unit of the toolpath's times.
    Distance = 3          ///< Millimetres.
};

/// Each goes to the end of the move that it finds.
enum class GotoTarget : uint32_t
{
    Start,
    End,
    NextMove,
    NextZLevel,
    NextCuttingPass,
    NextTool,
    NextOperation,
    PreviousMove,
    PreviousZLevel,
    PreviousCuttingPass,
    PreviousTool,     ///< The start of the present tool; from there, of the one before.
    PreviousOperation ///< Likewise.
};

/// What makes the playback stop by itself; each is on when it is not 0.
struct StopConditions
{
    uint8_t toolChange = 0;
    uint8_t operationChange = 0;
    uint8_t rapidToStock = 0;
    uint8_t stoppedSpindleCuts = 0;
    uint8_t holderToStock = 0;
    uint8_t toolAndModels = 0;
    uint8_t travelLimits = 0;
    uint8_t optionalStop = 0;

    bool operator==(const StopConditions&) const = default;
};
static_assert(sizeof(StopConditions) == 8);

/// Moves the position, and blocks until the view has taken it over (not until the stock is cut).
/// Returns 1 when that restarted the cut; 0 when the position was already there, or cannot be taken (no toolpath,
/// a negative or not finite value, an unknown mode); -1 without a view.
OSV_API int32_t OSV_SetProgress(Render* view, double position, ProgressMode mode);

/// Goes to the end of the program line, or of the nearest line before it. Returns 0, or -1 without a view.
OSV_API int32_t OSV_GotoLine(Render* view, uint32_t line);

/// Goes to the end of the entity, or of the nearest entity before it. Returns 0, or -1 without a view.
OSV_API int32_t OSV_GotoEntity(Render* view, uint32_t entityId);

/// Returns 0, or 1 without a view.
OSV_API int32_t OSV_GotoCommand(Render* view, GotoTarget target);

/// Moves the speed slider, which runs from 0 over standstill at 0.5 to 1. A positive step speeds up in the present
/// direction, and a negative one slows down as far as standstill. Returns 0, or -1 without a view.
OSV_API int32_t OSV_UpdateSpeed(Render* view, double step);

/// Returns 0, or -1 without a view.
OSV_API int32_t OSV_SetStopConditions(Render* view, StopConditions conditions);
OSV_API StopConditions OSV_GetStopConditions(Render* view);

} // namespace Ostrel
