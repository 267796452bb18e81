#pragma once

#include <glm/vec2.hpp>

#include <optional>

namespace Ostrel
{

/// The toolpath point under the cursor.
struct HoverState
{
    std::optional<int> move;
    std::optional<glm::ivec2> cursor; ///< Where it was last looked for.
};

/// What the next frame is to do about the region of the stock that is simulated, as the commands of this frame asked
/// it in their order: a return to the whole stock and then a local stock of the view are both carried out, so that
/// the return is not lost when no stock is in view.
struct LocalStockRequest
{
    bool wholeStock = false;  ///< First.
    bool visibleArea = false; ///< Then.

    void AskWholeStock() { *this = {.wholeStock = true}; }
    void AskVisibleArea() { visibleArea = true; }
};

} // namespace Ostrel
