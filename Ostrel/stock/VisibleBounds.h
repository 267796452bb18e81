#pragma once

#include "Quarrix/Source/math/AABB.h"

#include <functional>

namespace Ostrel
{

struct CameraModel;

/// A part of the window, in fractions of it with y upwards.
struct WindowRegion
{
    glm::dvec2 topLeft{0.0, 1.0};
    glm::dvec2 bottomRight{1.0, 0.0};
};

/// A box, with some room to spare, around the surfaces that `draw` shows the camera in `region`; empty when there are
/// none. It is given in the coordinates that `model` takes to the scene. With `nearestOnly`, surfaces more than twice
/// as far from the eye as the nearest one are left out.
///
/// Render thread. `draw` goes to a depth buffer of its own, of half the window's width and height.
Qrx::AABB GetVisibleBounds(const CameraModel& camera, const WindowRegion& region, bool nearestOnly,
                           const glm::mat4& model, const std::function<void()>& draw);

} // namespace Ostrel
