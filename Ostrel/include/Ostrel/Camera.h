#pragma once

#include "Ostrel/Base.h"

#include <cstddef>
#include <cstdint>

/// Steering a view's camera. Every function returns 0, or -1 without a view; a hidden view has no camera and ignores
/// them.
namespace Ostrel
{

enum class StandardView : uint32_t
{
    Reset, ///< Isometric.
    Top,
    Bottom,
    Front,
    Back,
    Left,
    Right,
    Fit,      ///< Keeps the direction.
    FromTool, ///< Along the tool's axis.
    FitSmall  ///< Fits the highlighted move, or else the scene, with room around it.
};

enum class Projection : int32_t
{
    Orthographic = 0,
    Perspective = 1
};

struct HostDirection
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

/// The axes of the host's own view, as unit vectors in machine coordinates.
struct HostCameraAxes
{
    HostDirection right{1.0, 0.0, 0.0}; ///< Not read.
    HostDirection up{0.0, 1.0, 0.0};
    HostDirection towardsEye{0.0, 0.0, 1.0};
};
static_assert(sizeof(HostCameraAxes) == 72);

/// Two lengths in the view plane, in millimetres.
struct HostViewPair
{
    double horizontal = 0.0;
    double vertical = 0.0;
};
static_assert(sizeof(HostViewPair) == 16);

/// The axis that the cross-section plane is perpendicular to, and the side of it that is cut away.
enum class CuttingPlaneMode : uint32_t
{
    XPlus,
    XMinus,
    YPlus,
    YMinus,
    ZPlus,
    ZMinus,
    Off
};

struct HostCuttingPlane
{
    CuttingPlaneMode mode = CuttingPlaneMode::Off;
    uint8_t clipGeometries = 0; ///< The plane also opens the workpieces, and is large enough for them.
    uint8_t followTool = 0;     ///< Its axes and its position are the tool's, so it moves with the playback.
    uint8_t reserved[2] = {};

    bool operator==(const HostCuttingPlane&) const = default;
};
static_assert(sizeof(HostCuttingPlane) == 8 && offsetof(HostCuttingPlane, followTool) == 5);

/// Moves the camera, over a few frames, so that it shows the whole scene. While the view has no toolpath or machine to
/// frame, it chooses the view that the first of them is shown in.
OSV_API int32_t OSV_SetView(Render* view, StandardView standardView);

/// Any projection but Perspective is orthographic; the View menu then checks neither of its two unless it is
/// Orthographic. -1 for a null view.
OSV_API int32_t OSV_SetProjection(Render* view, Projection projection);

/// Moves the eye by `dx` upwards and by `dy` to the left, in halves of the window's height and width.
OSV_API int32_t OSV_PanView(Render* view, double dx, double dy);

/// Orbits, by degrees, about the point that the user last picked, or else about the scene's centre.
OSV_API int32_t OSV_RotateView(Render* view, double aboutRight, double aboutUp);

/// Shows what the host's own view shows: it looks along `axes` at `centre`, measured from the workpiece origin, and
/// sees `size`. -1 also for a null pointer.
OSV_API int32_t OSV_SetCamera(Render* view, const HostCameraAxes* axes, const HostViewPair* centre,
                              const HostViewPair* size);

/// Sets the cross-section plane and its two options; an unknown mode sets only the options. A plane that is switched on
/// starts in the middle of the stock or, when it followed the tool before the call, at the tool's tip.
OSV_API int32_t OSV_SetCuttingPlane(Render* view, HostCuttingPlane plane);

/// The plane as the host or the user last set it. Without a view it is off, and so are its options.
OSV_API HostCuttingPlane OSV_GetCuttingPlane(Render* view);

} // namespace Ostrel
