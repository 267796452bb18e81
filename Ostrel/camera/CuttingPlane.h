#pragma once

#include "Ostrel/Camera.h"
#include "Ostrel/camera/Gnomon.h"
#include "Quarrix/Source/math/AABB.h"

namespace Ostrel
{

class Camera;

/// The cross-section plane: a rectangle across one axis of its own frame, as large as its working box, which is the
/// stock and the scene's geometries with a margin. Its gizmo holds its position, axis and direction.
///
/// Solids are clipped by their own renderers, which mark the stencil buffer where the eye looks into them; the plane
/// then fills those marks. Only the drawing needs GL. Once drawn it must die on the render thread.
class CuttingPlane
{
public:
    /// Off, and across the y axis. `context` must outlive the plane.
    explicit CuttingPlane(const UIContext& context);

    /// @name Mode and position
    /// @{

    /// Keeps the position. Switching off also keeps axis and direction; an unknown mode changes nothing.
    void SetMode(CuttingPlaneMode mode);
    CuttingPlaneMode Mode() const;

    /// As SetMode, but a plane that comes on starts afresh: at its frame's origin, or in the middle of the working box.
    void ApplySettings(CuttingPlaneMode mode, bool startAtFrameOrigin);

    /// In the plane's frame; it is clamped.
    void SetPosition(const glm::vec3& position) { m_gizmo.position = ClampPosition(position); }

    /// The nearest point of the working box's centre line along the axis. Without a box, the point itself.
    glm::vec3 ClampPosition(const glm::vec3& point) const;

    const Gnomon& Gizmo() const { return m_gizmo; }

    /// @}
    /// @name Following the scene
    /// @{

    /// Both lead to the scene. The plane moves with its frame, unless it is to `keepPlace` on the screen.
    void SetFrames(const glm::mat4& planeFrame, const glm::mat4& boxFrame, bool keepPlace);

    /// In the box frame. Other bounds than the last put the plane in the middle of the working box.
    void SetStockBox(const Qrx::AABB& box);
    void SetGeometryBox(const Qrx::AABB& box);

    /// The step of each frame: lets the user work the gizmo. See Gnomon::Update.
    void Update(const CameraModel& camera, bool takesCursor);

    /// Whether it looks different, the camera aside, since the last call.
    bool TakeChanged();

    /// @}
    /// @name In the scene
    /// @{

    /// Whether the plane is drawn, and clips.
    bool IsClipping() const { return enabled && stockShown; }

    glm::vec3 Origin() const { return PlaneMatrix()[3]; }

    /// A unit vector towards the side that is cut away.
    glm::vec3 Normal() const { return glm::normalize(glm::vec3(PlaneMatrix()[2])); }

    Qrx::AABB GetBounds() const;

    /// Fills the cut faces. They are surfaces like any other, and belong in the depth that picking reads.
    void DrawSections(const Camera& camera);

    /// The translucent rectangle and the gizmo.
    void Draw(const Camera& camera);

    /// @}

    bool enabled = false;
    bool stockShown = true; ///< There is a stock on show to be cut open.

private:
    /// In the plane's frame.
    Qrx::AABB WorkingBox() const;

    /// Places the square from -1 to 1 in x and y.
    glm::mat4 PlaneMatrix() const;
    void DrawRectangle(const Camera& camera, const glm::vec4& color);

    Gnomon m_gizmo;
    glm::mat4 m_boxFrame{1.0f};
    Qrx::AABB m_stockBox; ///< With the margin, as is the next.
    Qrx::AABB m_geometryBox;
    OverlayMesh m_square;
    std::optional<glm::mat4> m_reportedMatrix; ///< Nothing for a plane that was not on show.
};

} // namespace Ostrel
