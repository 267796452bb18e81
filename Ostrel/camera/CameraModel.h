#pragma once

#include "Ostrel/Camera.h"
#include "Quarrix/Source/math/AABB.h"

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

#include <cstdint>
#include <optional>

namespace Ostrel
{

/// What a drag with the left button does.
enum class LeftDragMode : uint32_t
{
    Orbit,
    Pan,
    Zoom
};

/// Everything that a view change animates. World coordinates, with y up.
struct CameraPose
{
    glm::dvec3 eye{0.0};
    glm::dvec3 forward{0.0, 0.0, -1.0};
    glm::dvec3 up{0.0, 1.0, 0.0}; ///< not kept orthogonal to `forward`
    double orthoWidth = 0.0;      ///< what an orthographic view shows across the window's shorter side
};

/// The mathematics of a camera: pose, projection, matrices and the moves that change them. It is a plain value without
/// input or GL; Camera adds those.
struct CameraModel
{
    /// Bounds of the distance from the eye to the pivot or to a fitted box.
    static constexpr double kNearLimit = 0.01;
    static constexpr double kFarLimit = 15000.0;

    /// A change of pose that takes a few frames.
    struct Animation
    {
        CameraPose start;
        CameraPose target;
        double step = 0.0; ///< progress for each frame at the full rate
        double progress = 0.0;
    };

    CameraModel(const glm::ivec2& viewportSize, const glm::vec3& eye, double fieldOfViewDegrees);

    /// Recomputes the clip distances and matrices, and sets `changed` when a matrix differs. `nearestDistance` is the
    /// eye's distance to the scene box and `sceneSize` that box's diagonal; both are 0 without a scene.
    void UpdateMatrices(float nearestDistance, float sceneSize);

    /// The same for the stored scene box.
    void UpdateMatrices();

    /// Stores the scene's bounds and fits the clip distances to them. The frame loop calls it before drawing.
    void SetSceneBox(const Qrx::AABB& box);

    void SetViewport(int width, int height);

    /// Whether the view needs drawing again; asking clears it.
    bool TakeChanged();

    void SetAlignHorizon(bool on);

    /// Of the two up vectors that Align Horizon allows, the one nearer to `up`.
    static glm::dvec3 NearestHorizonUp(const glm::dvec3& up);

    /// What orbit and zoom turn about: the pivot or, until one is set, the centre of the scene.
    glm::dvec3 EffectivePivot() const;

    /// Starts an animated zoom about the pivot, by 10 % a step; positive steps zoom in.
    void Zoom(double steps);

    /// Turns about the pivot at once, by degrees about the right axis and about the up axis. The pivot keeps its
    /// place on the screen.
    void Orbit(double aboutRight, double aboutUp);

    /// Moves the eye so that the pivot lies at (x, y), in window pixels or in normalised device coordinates.
    void PanTo(double x, double y, bool normalized);

    /// Moves the eye by (-dy, dx) in normalised device coordinates: the host's pan.
    void PanBy(double dx, double dy);

    /// The joystick's moves. They act at once and leave the matrices to the caller. Angles are radians.
    void RotateAboutBoxCentre(double aboutUp, double aboutRight, double aboutBack);
    void Translate(double alongRight, double alongForward, double alongUp);
    void ZoomAboutBoxCentre(double steps);

    /// Fits the box along the view's direction. Does nothing for an empty box or an unknown view.
    void SetStandardView(StandardView standardView, const Qrx::AABB& box, bool animate);

    /// Starts an animated zoom that centres `point` and shows `fraction` of what is in view now.
    void ZoomToPoint(const glm::dvec3& point, double fraction);

    /// Takes a running animation one frame further.
    void Animate();

    /// Jumps to the end of a running animation.
    void FinishAnimation();

    /// The rectangle that a valid box covers, in normalised device coordinates limited to the window, with z = 0.
    /// It is inverted, from (1, 1) to (-1, -1), when the box is behind the eye.
    Qrx::AABB ProjectBox(const Qrx::AABB& box) const;

    /// A depth-buffer value to use where nothing was drawn.
    double EstimatedDepth() const;

    /// Window pixels, y from the top, to normalised device coordinates.
    glm::dvec2 ToDevice(const glm::dvec2& pixel) const;

    double Aspect() const;

    /// The direction towards the light, which sits behind the viewer.
    glm::vec3 LightDirection() const { return -pose.forward; }

    CameraPose pose;
    std::optional<Animation> animation;
    bool perspective = false;
    bool alignHorizon = true; ///< orbiting keeps the vertical axis upright
    LeftDragMode leftDragMode = LeftDragMode::Orbit;
    glm::ivec2 viewport;                   ///< framebuffer size in pixels
    double fieldOfView;                    ///< vertical, in degrees
    glm::vec3 defaultViewDirection{-1.0f}; ///< of the Reset view; a machine may bring its own

    // Written by the frame loop.
    Qrx::AABB sceneBox;
    glm::dmat4 toolpathModel{1.0};   ///< places the toolpath's points in the world
    glm::mat3 toolOrientation{1.0f}; ///< its third column is the tool axis
    double frameFactor = 1.0;        ///< the last frame's length over 15 ms, at most 1
    bool leftDragPermitted = true;   ///< false while measuring or a gizmo has the left button
    bool zoomWindowMode = false;     ///< the user is drawing a rectangle, so the left button starts no drag
    bool mouse3dActive = false;      ///< a 3D mouse drives the camera, so the joystick is not polled
    glm::dvec2 cursor{0.0};          ///< window pixels, y from the top

    std::optional<glm::dvec3> pivot;
    double pivotDistance = 0.0; ///< from the eye, as of the last zoom; it sets the near plane. 0 for unknown

    // Results of UpdateMatrices.
    double initialSize = 0.0; ///< the scene size at the first update
    double maxOrthoWidth = 0.0;
    double nearDistance = 0.0;
    double farDistance = 0.0;
    glm::dmat4 view{1.0};
    glm::dmat4 projection{1.0};
    glm::dmat4 camMatrix{1.0}; ///< projection * view
    glm::dmat4 inverseCamMatrix{1.0};
    bool changed = false; ///< the view needs drawing again
};

} // namespace Ostrel
