#pragma once

#include "Ostrel/Playback.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace Ostrel
{

class LimitEventChecker;
class ToolpathData;
class ToolTable;
struct CutEventLists;
struct UiLabelTable;

namespace UI
{
class UIManager;
}

/// Finds the first thing, of those that the user wants to stop at, that the playback meets in a frame.
///
/// The events of the cut become known only once the stock has been cut there, which may be after the playback has
/// passed. They are therefore searched from where the playback started, and such a stop can lie behind the position.
class PlaybackStops
{
public:
    struct Scene
    {
        const ToolpathData& toolpath;
        const ToolTable& tools;
        const LimitEventChecker& checker;
        const CutEventLists& cutEvents;
        const UiLabelTable& labels;
    };

    struct Stop
    {
        double time;                              ///< Normalised.
        std::function<void(UI::UIManager&)> show; ///< Tells the user why.
    };

    /// The playback goes from `from`, which it has dealt with, to `to`; both are normalised times. Operation changes,
    /// tool changes and optional stops count in both directions, faults only forwards.
    std::optional<Stop> Find(const Scene& scene, const StopConditions& conditions, double from, double to);

    /// The position was moved other than by playing: whatever lies before `time` no longer stops the playback.
    void StartAt(double time) { m_movesFrom = m_contactsFrom = time; }

private:
    double m_movesFrom = 0.0;    ///< Rapid and stopped-spindle cuts up to here have been reported.
    double m_contactsFrom = 0.0; ///< And so have the contacts of the tool's non-cutting parts.
};

} // namespace Ostrel
