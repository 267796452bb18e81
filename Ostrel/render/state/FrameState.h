#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace Ostrel
{

class ToolAssembly;

/// What the steps of a frame hand to each other, and to the next frame.
struct FrameState
{
    using Clock = std::chrono::steady_clock;

    /// The length of a frame when nothing keeps the view busy.
    static constexpr std::chrono::milliseconds kPeriod{15};

    /// How far animations go in this frame: a slow frame makes them no faster than the full rate does.
    double StepFactor() const { return timeFactor < 1.0 ? timeFactor : 1.0; }

    uint64_t counter = 0;
    Clock::time_point start;
    double timeFactor = 1.0; ///< The previous frame's length over kPeriod.

    double position = 0.0;        ///< The playback position, as a share of the toolpath's time.
    ToolAssembly* tool = nullptr; ///< The tool at that position; null without a toolpath.
    bool cursorOverUI = false;
    bool newToolpath = false;         ///< This is the first frame that shows it.
    bool busy = true;                 ///< The stock step had work to do, so the next frame follows at once.
    bool pickingDepthStale = false;   ///< A picture was drawn whose depth picking has no copy of.
    bool sceneChanged = true;         ///< Something drawn may differ from the previous picture: not only a repaint.
    uint64_t pickingDepthCapture = 0; ///< The camera's count of depth copies once picking's own was taken.
    std::optional<Clock::time_point> idleSince;
};

} // namespace Ostrel
