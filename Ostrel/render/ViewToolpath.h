#pragma once

#include "Ostrel/Toolpath.h"
#include "Ostrel/camera/ToolpathVertex.h"
#include "Ostrel/render/ToolpathEmphasis.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Ostrel
{

class Camera;
class RotaryTransform;
class ToolpathData;
class ToolpathRenderer;

/// The host's toolpath, the renderer that draws it, and what that renderer has been given and what still waits for it:
/// the part of a view that a new toolpath, the operations shown and the playback position change, and that the frame
/// keeps the drawing in step with. It decides when the path is uploaded, when the moves on show and the visible
/// operations are handed over again, where the path is placed and which of its points is picked, and how bold it is
/// drawn.
///
/// Used under the view lock; the toolpath has a lock of its own for the workers that read it. Most steps read the
/// toolpath, and the drawing, the camera, the framing, the read-outs, the toolbar and the switches read the renderer's
/// flags and model, so the part hands both out rather than restating each of their uses.
class ViewToolpath
{
public:
    ViewToolpath();
    ~ViewToolpath();

    /// Null until the host sets one.
    ToolpathData* Data() const { return m_data.get(); }

    /// Null in a hidden view, and outside the life of the render thread's window.
    ToolpathRenderer* Renderer() const { return m_renderer.get(); }

    /// With the view's GL context current, as the scene's other objects are made and destroyed.
    void CreateRenderer();
    void DestroyRenderer();

    /// Takes the host's toolpath in place of the one before, keeping which operations are shown.
    ToolpathData& Set(const HostToolpath& toolpath);

    /// Builds the path's vertices and extents, which a stock is fitted to, also in a view that draws nothing; where
    /// there is a renderer, the next UpdateDisplay uploads the path once and hands everything on show over again.
    void ShowNew();

    /// Shows or hides an operation's moves; the next UpdateDisplay hands the change over if there is one. Nothing for
    /// an operation that the toolpath lacks.
    void SetOperationVisibility(uint32_t operation, bool visible);

    /// Draws the path, and picks and marks its points, on the machine's table as `table` places it in the scene.
    void Place(const glm::mat4& table);

    /// The move whose drawn point is at window pixel `cursor` in `camera`, if any.
    std::optional<int> PickMove(const Camera& camera, const glm::ivec2& cursor);

    /// Marks the end point of `move` as the one pointed at, or none.
    void MarkMove(std::optional<int> move);

    /// The machine's rotary axes changed under the toolpath: its offsets are applied along the new ones, and its tool
    /// vectors and the moves on show are handed over again.
    void FollowRotaryAxes(const RotaryTransform& rotary);

    /// What UpdateDisplay did.
    struct DisplayUpdate
    {
        bool newPath = false; ///< A new toolpath was uploaded.
        bool redraw = false;  ///< What the picture shows of the toolpath changed.
    };

    /// Keeps the renderer in step with the toolpath at `position`, a share of its time, as `mode` shows it: uploads a
    /// new path and the tool vectors, `millimetresPerUnit` long, when they are asked for, the highlighted move, the
    /// moves on show and the visible operations, each only when it changed.
    DisplayUpdate UpdateDisplay(double position, ToolpathMode mode, const RotaryTransform& rotary,
                                double millimetresPerUnit);

    /// The share of the window that the box of the drawn path covers, in `camera`; nothing when the feed moves are not
    /// drawn or the path is not `shown`.
    float Coverage(const Camera& camera, bool shown) const;

    /// Takes one frame of the emphasis, which follows the Coverage; true when it moved.
    bool UpdateEmphasis(const Camera& camera, bool shown, float stepFactor);

    /// From 0, normal sizes, to 1, large ones.
    float EmphasisFactor() const { return m_emphasis.Factor(); }

private:
    std::unique_ptr<ToolpathData> m_data;
    std::unique_ptr<ToolpathRenderer> m_renderer;

    std::vector<ToolpathVertex> m_newVertices; ///< Built when a toolpath is set, uploaded by the next frame.
    std::optional<std::pair<int, ToolpathMode>> m_shownMoveAndMode;
    std::optional<int> m_highlightedMove;
    bool m_operationVisibilityChanged = false;
    ToolpathEmphasis m_emphasis;
};

} // namespace Ostrel
