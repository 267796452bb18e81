#pragma once

#include "Ostrel/Toolpath.h"
#include "Ostrel/camera/ToolpathVertex.h"
#include "Ostrel/render/ToolpathEmphasis.h"

#include <optional>
#include <utility>
#include <vector>

namespace Ostrel
{

/// What the toolpath renderer has been given, and what waits for it.
struct ToolpathDisplayState
{
    std::vector<ToolpathVertex> newVertices; ///< Built by the host's thread, uploaded by the next frame.
    std::optional<std::pair<int, ToolpathMode>> shownMoveAndMode;
    std::optional<int> highlightedMove;
    bool operationVisibilityChanged = false;
    ToolpathEmphasis emphasis;
};

} // namespace Ostrel
