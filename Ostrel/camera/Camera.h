#pragma once

#include "Ostrel/camera/CameraModel.h"
#include "Ostrel/camera/DepthSnapshot.h"
#include "Ostrel/geometry/CameraUniforms.h"
#include "Ostrel/host/ProgramCache.h"

#include <array>

namespace Ostrel
{

class InputBindings;
struct UIContext;

/// A view's camera: a CameraModel driven by the view's input, with depth picking and uniform upload.
///
/// The view's lock guards it. Picking and uniforms need the view's GL context, and so belong to the render thread.
class Camera : public CameraModel
{
public:
    /// The end point of the move under the cursor, in toolpath coordinates; nothing when no move is hovered.
    using HoveredPoint = std::optional<glm::dvec3>;

    /// `context` is the view's input state and must outlive the camera; without one there is no navigation by input.
    Camera(const UIContext* context, int width, int height, const glm::vec3& eye, float fieldOfViewDegrees);

    /// @name Navigation
    /// @{

    /// The step of each frame: turns wheel, buttons, bound actions and joystick into moves, and animates.
    void Update(const InputBindings& bindings, bool cursorOverUI, const HoveredPoint& hovered);

    /// Whether an orbit or pan drag is under way.
    bool IsDragging() const;

    /// Zooms to the rectangle between two opposite corners, given as fractions of the window with y from the bottom.
    void ZoomToRectangle(const glm::dvec2& a, const glm::dvec2& b);

    /// @}
    /// @name Picking
    /// @{

    /// Copies the depth of the framebuffer being drawn. Picking reads this copy, since the back buffer is undefined
    /// after a swap: call it when the scene is drawn.
    void CaptureDepth();

    /// The copy was taken with this camera and of a framebuffer of this size, so that it holds the depth of a picture
    /// of the same scene drawn now.
    bool DepthMatchesView() const;

    /// The number of copies taken so far: tells a copy of one's own from one that another drawing took since.
    uint64_t DepthCaptures() const { return m_depthCaptures; }

    /// The depth at the cursor or, with `wide`, the nearest one around it. Over the background, `estimate` makes one
    /// up.
    std::optional<double> ReadDepthUnderCursor(bool wide, bool estimate);

    /// The nearest depth in a small block at window pixel (x, y); 0.5 over the background.
    double ReadDepthAt(double x, double y);

    /// The point at window pixel (x, y) and a depth that was read, as the captured frame saw it.
    glm::vec3 ScreenToWorld(double x, double y, double depth) const;

    /// The hovered move's point in the world, unless it lies behind the surface under or near the cursor (over the
    /// background, the depth at which the scene is reckoned to lie); else that surface point.
    glm::dvec3 FindPivot(const HoveredPoint& hovered);

    /// As FindPivot, but exactly on the surface when the cursor is on one, and the hovered move's point whenever no
    /// surface hides it: a measure ends on what is there. A pivot floats at the nearest depth around.
    glm::dvec3 FindPointUnderCursor(const HoveredPoint& hovered);

    /// Makes FindPivot's point the pivot, and returns it.
    glm::dvec3 SetPivotUnderCursor(const HoveredPoint& hovered);

    /// Whether a surface under the cursor lies in front of the point; true without a point.
    bool IsMoveOccluded(const HoveredPoint& hovered);

    /// @}
    /// @name Uniforms
    /// `ApplyCamMatrix` sets the combined matrix in the program in use, and returns false when the program has no such
    /// uniform. A program that takes view and projection apart gets them from `Uniforms` (see `Mesh::Draw`).
    /// @{

    CameraUniforms Uniforms() const;

    bool ApplyCamMatrix(const ShaderProgram& program) const; ///< "camMatrix", a dmat4

    /// @}

private:
    enum class Drag
    {
        None,
        Orbit,
        LeftPan,
        Zoom,
        RightPan
    };

    using JoystickAxes = std::array<float, 6>;

    void HandleWheel(const InputBindings& bindings, bool cursorOverUI, const HoveredPoint& hovered);
    void HandleButtons(const InputBindings& bindings, bool cursorOverUI, const HoveredPoint& hovered);
    void ContinueLeftDrag();
    void PollJoystick();
    glm::ivec2 FramebufferPixel(const glm::dvec2& windowPixel) const;
    glm::dvec3 ToolPoint(const glm::dvec3& toolpathPoint) const;

    const UIContext* m_context;
    Drag m_drag = Drag::None;
    std::optional<glm::dvec2> m_previousCursor; ///< absent before the first frame
    std::optional<int> m_joystick;
    JoystickAxes m_previousAxes{};

    DepthSnapshot m_depth;
    std::optional<glm::dmat4> m_depthToWorld; ///< the inverse camMatrix of the captured frame
    uint64_t m_depthCaptures = 0;
};

} // namespace Ostrel
