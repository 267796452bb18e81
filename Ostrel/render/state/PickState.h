#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <optional>

namespace Ostrel
{

/// The toolpath point under the cursor.
struct HoverState
{
    std::optional<int> move;
    std::optional<glm::ivec2> cursor; ///< Where it was last looked for.
};

/// A measurement takes two clicks. Its points are in the table's coordinates, so they move with the workpiece.
struct MeasureState
{
    bool on = false;
    bool pressPending = false; ///< The left button is down in the scene, and that may still become a click.
    bool live = false;         ///< Between the clicks, the end follows the cursor.
    glm::dvec3 start{0.0};
    glm::dvec3 end{0.0};
};

/// What the next frame is to do about the region of the stock that is simulated.
enum class LocalStockRequest
{
    None,
    WholeStock,
    VisibleArea
};

} // namespace Ostrel
