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

/// What the next frame is to do about the region of the stock that is simulated.
enum class LocalStockRequest
{
    None,
    WholeStock,
    VisibleArea
};

} // namespace Ostrel
