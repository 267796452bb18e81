#pragma once

#include <cstdint>
#include <optional>

namespace Ostrel
{

/// The playback position between the host's request and the view's frames. Positions are shares of the toolpath's time.
struct PlaybackState
{
    std::optional<double> pending; ///< Asked for by the host; the next frame takes it.
    std::optional<double> applied; ///< What tool and stock follow; a new stock starts without one.
    uint64_t requestsTaken = 0;
    bool positionChanged = false; ///< The last request taken moved `applied`.

    bool running = false; ///< The stock is cut towards the position only while this is set.

    bool sectionsShown = false; ///< The slider marks the operations or tools.
    bool sectionsValid = false;

    double spindleTime = 0.0; ///< The toolpath time up to which the spindle has been turned.
};

} // namespace Ostrel
