#pragma once

#include "Ostrel/camera/ToolpathVertex.h"

#include <glm/mat4x4.hpp>

#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace Qrx
{
class VertexArray;
}

namespace Ostrel
{

class Camera;

/// Finds the toolpath point under the cursor on the GPU, and marks it. Render thread only.
class SelectionRenderer
{
public:
    /// A run of vertices in the toolpath's vertex array.
    struct VertexRange
    {
        uint32_t first = 0;
        uint32_t count = 0;
    };

    SelectionRenderer();
    ~SelectionRenderer();

    /// Draws the given points of `path` (ToolpathVertex records) into an id buffer, and reads it at window pixel (x,
    /// y), y from the top. Where points overlap, the one nearest to the pixel wins, then the one in front, then the
    /// earliest move. False when the pixel is outside the window or there are no points.
    bool PickPoint(const Camera& camera, int x, int y, const Qrx::VertexArray& path,
                   std::span<const VertexRange> ranges);

    /// The move found by the last PickPoint.
    std::optional<uint32_t> PickedMove() const { return m_pickedMove; }

    /// Installs the points that mark the picked move.
    void SetSelectedPoints(const std::vector<ToolpathVertex>& points);

    /// Draws the mark over the scene, while a move is picked and its kind is shown. Leaves the depth test on.
    void Draw(const Camera& camera, bool rapidsShown, bool feedsShown);

    glm::mat4 model{1.0f}; ///< the toolpath's

private:
    struct GpuObjects;

    std::optional<uint32_t> m_pickedMove;
    size_t m_selectedCount = 0;
    std::unique_ptr<GpuObjects> m_gpu;
};

} // namespace Ostrel
