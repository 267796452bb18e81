/*
 * Owns the cutting plane between Create and Destroy and remembers its last placement. Settings
 * also answers without a plane, whereas Place dereferences it and must not be called then.
 */
#include "Ostrel/render/ViewCuttingPlane.h"

#include "Ostrel/ui/State.h"

#include <utility>

namespace Ostrel
{

void ViewCuttingPlane::Create(const UIContext& context)
{
    m_plane = std::make_unique<CuttingPlane>(context);
}

void ViewCuttingPlane::Destroy()
{
    m_plane.reset();
}

HostCuttingPlane ViewCuttingPlane::Settings(const UI::State& options) const
{
    return {.mode = m_plane ? m_plane->Mode() : CuttingPlaneMode::Off,
            .clipGeometries = options.planeClipsWorkpiece,
            .followTool = options.planeFollowsTool};
}

void ViewCuttingPlane::Place(double position, bool followsTool, const glm::mat4& planeFrame, const glm::mat4& boxFrame)
{
    m_position = position;
    // True only on the first placement after the choice of frame changed.
    const bool frameJumps = std::exchange(m_followsTool, followsTool) != followsTool;
    m_plane->SetFrames(planeFrame, boxFrame, frameJumps);
}

} // namespace Ostrel
