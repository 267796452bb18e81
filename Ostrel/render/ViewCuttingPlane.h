#pragma once

#include "Ostrel/camera/CuttingPlane.h"

#include <glm/mat4x4.hpp>

#include <memory>

namespace Ostrel
{

struct UIContext;

namespace UI
{
struct State;
}

/// The cross-section plane of a view and where the frame placed it last: the part of a view that the host's plane
/// settings, the toolbar's cross-section items and the gizmo's panel change, and that each frame places at the playback
/// position. The host reads the plane's mode back from here and its two options from the interface's state, where the
/// panel shows them. Used under the view lock.
class ViewCuttingPlane
{
public:
    /// Not in a hidden view, which has no plane. `context` must outlive the plane.
    void Create(const UIContext& context);
    /// On the render thread, while the context that drew the plane lives.
    void Destroy();
    /// Null in a hidden view.
    CuttingPlane* Plane() const { return m_plane.get(); }

    /// What the host reads back: the plane's mode, off in a view without a plane, and the interface's options.
    HostCuttingPlane Settings(const UI::State& options) const;

    /// The playback position at which the plane was placed last: a plane that the host turns on starts from what the
    /// user sees.
    double PlacedAt() const { return m_position; }

    /// Places the plane for the playback `position` in `planeFrame`, the tool's while it `followsTool` and else the
    /// workpiece's, with its working box in `boxFrame`. When it starts or stops following the tool, the plane keeps its
    /// place in the scene rather than jump with the frame.
    void Place(double position, bool followsTool, const glm::mat4& planeFrame, const glm::mat4& boxFrame);

private:
    std::unique_ptr<CuttingPlane> m_plane;
    bool m_followsTool = false; ///< The frame that the plane was placed in last is the tool's.
    double m_position = 0.0;
};

} // namespace Ostrel
