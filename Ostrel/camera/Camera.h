#pragma once

#include "Ostrel/camera/CameraModel.h"
#include "Ostrel/geometry/CameraUniforms.h"

#include <memory>
#include <mutex>

namespace Ostrel
{

class InputBindings;
struct ShaderProgram;
struct UIContext;

/// A view's camera: a CameraModel under a mutex, driven by the view's input, with depth picking and uniform upload.
///
/// The members of the first group may be called from any thread; each takes the mutex itself. It is a leaf lock: take
/// no other, and call nothing of the Camera, while an Edit() is alive. The rest belongs to the render thread.
class Camera
{
public:
    /// The model, locked for as long as this object lives.
    class Editor
    {
    public:
        Editor(std::mutex& mutex, CameraModel& model) : m_lock(mutex), m_model(model) {}
        CameraModel* operator->() const { return &m_model; }
        CameraModel& operator*() const { return m_model; }

    private:
        std::lock_guard<std::mutex> m_lock;
        CameraModel& m_model;
    };

    /// The end point of the move under the cursor, in toolpath coordinates; nothing when no move is hovered.
    using HoveredPoint = std::optional<glm::dvec3>;

    /// `context` is the view's input state and must outlive the camera; without one there is no navigation by input.
    Camera(const UIContext* context, int width, int height, const glm::vec3& eye, float fieldOfViewDegrees);
    ~Camera();

    /// @name Any thread
    /// @{

    /// A consistent copy to read from: `camera.State().pose.forward`.
    CameraModel State() const;

    /// For writing fields: `camera.Edit()->perspective = true`. The next matrix update notices a new pose or
    /// projection.
    Editor Edit() { return {m_mutex, m_model}; }

    CameraUniforms Uniforms() const;

    /// The direction towards the light, which sits behind the viewer.
    glm::vec3 LightDirection() const;

    /// Whether the view needs drawing again; asking clears it.
    bool TakeChanged();

    void SetViewport(int width, int height);

    /// Stores the scene's bounds and fits the clip distances to them. The frame loop calls it before drawing.
    void SetSceneBox(const Qrx::AABB& box);

    void SetAlignHorizon(bool on) { Edit()->SetAlignHorizon(on); }
    void Zoom(double steps) { Edit()->Zoom(steps); }
    void Orbit(double aboutRight, double aboutUp) { Edit()->Orbit(aboutRight, aboutUp); }
    void PanBy(double dx, double dy) { Edit()->PanBy(dx, dy); }
    void SetStandardView(StandardView view, const Qrx::AABB& box, bool animate)
    {
        Edit()->SetStandardView(view, box, animate);
    }
    Qrx::AABB ProjectBox(const Qrx::AABB& box) const { return State().ProjectBox(box); }

    /// @}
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

    /// The depth at the cursor or, with `wide`, the nearest one around it. Over the background, `estimate` makes one
    /// up.
    std::optional<double> ReadDepthUnderCursor(bool wide, bool estimate);

    /// The nearest depth in a small block at window pixel (x, y); 0.5 over the background.
    double ReadDepthAt(double x, double y);

    /// The point at window pixel (x, y) and a depth that was read, as the captured frame saw it.
    glm::vec3 ScreenToWorld(double x, double y, double depth) const;

    /// The hovered move's point in the world, unless a surface hides it; else the surface under or near the cursor.
    glm::dvec3 FindPivot(const HoveredPoint& hovered);

    /// Makes FindPivot's point the pivot, and returns it.
    glm::dvec3 SetPivotUnderCursor(const HoveredPoint& hovered);

    /// Whether the surface under the cursor lies in front of the point; true without a point.
    bool IsMoveOccluded(const HoveredPoint& hovered);

    /// @}
    /// @name Uniforms of the program in use; false when it has no such uniform
    /// @{

    bool ApplyCamMatrix(const ShaderProgram& program) const;  ///< "camMatrix", a dmat4
    bool ApplyView(const ShaderProgram& program) const;       ///< "view", a mat4
    bool ApplyProjection(const ShaderProgram& program) const; ///< "projection", a mat4
    void UploadCamMatrix(int location) const;

    /// @}

private:
    struct RenderThreadState;

    mutable std::mutex m_mutex;
    CameraModel m_model;
    std::unique_ptr<RenderThreadState> m_local;
};

} // namespace Ostrel
