#pragma once

#include "Ostrel/camera/OverlayMesh.h"

#include <glm/mat4x4.hpp>

#include <array>
#include <tuple>

namespace Ostrel
{

struct CameraModel;
struct UIContext;

/// A gizmo that places a point: three arrows to drag it along and a sphere at their centre, drawn over the scene at a
/// fixed share of the window's width. Once drawn it must die on the render thread.
class Gnomon
{
public:
    enum class Purpose
    {
        /// One axis is active and the others are dimmed. A click on the active arrow reverses all three, and a press
        /// on the centre folds them away.
        Plane,
        /// While the centre is pressed, the point stays at `heldPosition`.
        Point
    };

    /// `context` must outlive the gizmo.
    Gnomon(const UIContext& context, Purpose purpose);

    /// The step of each frame: drags, highlights, and takes presses and clicks. Without `takesCursor` something else
    /// lies over the gizmo, and only a drag that is under way goes on.
    void Update(const CameraModel& camera, bool takesCursor);

    /// Ends a drag and the highlight, for a gizmo that is put away.
    void LetGo();

    /// Leaves the depth test on.
    void Draw(const CameraModel& camera);

    /// Whether the left button belongs to the gizmo: a handle is under the cursor, or being dragged.
    bool HasMouse() const { return m_hovered || m_dragged; }
    bool IsDragging() const { return m_dragged.has_value(); }
    bool IsHolding() const { return m_dragged == kCentre; }

    /// Whether it looks different, the camera aside, since the last call.
    bool TakeChanged();

    glm::mat4 placement{1.0f}; ///< From the frame of `position` to the scene.
    glm::vec3 position{0.0f};
    glm::vec3 heldPosition{0.0f};
    int activeAxis = 2;
    bool reversed = false;  ///< The arrows point along the negative axes.
    bool collapsed = false; ///< Only the centre is shown.

private:
    /// The arrows go by their axis, 0 to 2.
    using Handle = int;
    static constexpr Handle kCentre = 3;

    /// The gizmo as one camera sees it, in normalised device coordinates.
    struct Layout
    {
        glm::mat4 screenMatrix;
        std::array<glm::vec3, 4> tips; ///< By handle; z grows towards the viewer.
        std::array<Handle, 4> backToFront;
    };

    using Look = std::tuple<glm::mat4, glm::vec3, int, bool, bool, std::optional<Handle>>;

    std::optional<glm::dvec2> Project(const CameraModel& camera, const glm::dvec3& point) const;
    std::optional<Layout> LayOut(const CameraModel& camera) const;
    glm::mat4 HandleMatrix(Handle handle) const;
    bool IsShown(Handle handle) const { return handle == kCentre || !collapsed; }
    glm::vec4 ColorOf(Handle handle) const;

    void Drag(const CameraModel& camera, const glm::dvec2& cursor);
    std::optional<Handle> HandleAt(const CameraModel& camera, const glm::vec2& cursor) const;
    void Press(Handle handle);

    const UIContext& m_context;
    const Purpose m_purpose;
    OverlayMesh m_arrow;
    OverlayMesh m_sphere;

    std::optional<Handle> m_hovered;
    std::optional<Handle> m_dragged;
    bool m_pressedActiveAxis = false;
    glm::dvec2 m_previousCursor{0.0};
    std::optional<Look> m_reportedLook;
};

} // namespace Ostrel
