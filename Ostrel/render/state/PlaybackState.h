#pragma once

#include <cstdint>
#include <optional>

namespace Ostrel
{

/// The playback position as the frames apply it; what the host asks for waits in PlaybackRequests. Positions are
/// shares of the toolpath's time.
struct PlaybackState
{
    std::optional<double> applied;   ///< What tool and stock follow; a new stock starts without one.
    std::optional<double> draggedTo; ///< Where the user dragged the slider, in a frame that took a host's request.

    bool running = false;   ///< The stock is cut towards the position only while this is set.
    bool cancelled = false; ///< The host cancelled the cut in this frame.

    bool sectionsShown = false; ///< The slider marks the operations or tools.
    bool sectionsValid = false;

    double spindleTime = 0.0; ///< The toolpath time up to which the spindle has been turned.
};

} // namespace Ostrel
