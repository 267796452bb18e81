/// Keeping the toolpath renderer in step with the toolpath and the playback position.
#include "Ostrel/render/Render.h"

#include "Ostrel/camera/Camera.h"
#include "Ostrel/kinematics/RotaryTransform.h"
#include "Ostrel/render/PlaybackRange.h"
#include "Ostrel/ui/UIManager.h"

namespace Ostrel
{

// Compares each value with the one kept in m_toolpathDisplay from the call before, and hands the
// renderer only what differs. Returns whether the path was still unbuilt on entry.
bool Render::UpdateToolpathDisplay(double position)
{
    if (!m_toolpathRenderer || !m_toolpath)
        return false;

    ToolpathRenderer& renderer = *m_toolpathRenderer;
    ToolpathDisplayState& display = m_toolpathDisplay;
    const bool isNew = !renderer.pathBuilt;
    // The vertices are moved out, so the display state is left with an empty list instead of a
    // second copy.
    if (isNew)
        renderer.SetPathVertices(std::exchange(display.newVertices, {}));

    // A vector is one unit of the host long.
    if (renderer.flags.toolVectors && !renderer.vectorsBuilt)
        renderer.SetVectorVertices(
            m_toolpath->BuildToolVectorVertices(GetRotaryTransform(), m_units.MillimetresPerUnit()));

    const int move = m_toolpath->FindMoveAtTime(position);
    // The flag has to be tested first. While highlighting is off the stored move stays as it was,
    // so a move passed in the meantime still counts as a change once highlighting is on.
    if (renderer.flags.highlightMove && std::exchange(display.highlightedMove, move) != move)
        renderer.SetHighlightVertices(m_toolpath->GetMoveVertices(move));

    // The mode is part of the compared pair, so changing it while playback stands still also sets
    // a new range.
    const std::pair moveAndMode(move, ToolpathMode{m_ui->GetState().animationMode});
    if (std::exchange(display.shownMoveAndMode, moveAndMode) != moveAndMode)
    {
        renderer.SetPlaybackRange(GetPlaybackRange(*m_toolpath, moveAndMode.second, move, GetRotaryTransform()));
        RequestRedraw();
    }

    // The exchange stands before isNew so that it always runs. The other way round, a new path
    // would leave the flag set and the ranges would be sent again on the next call.
    if (std::exchange(display.operationVisibilityChanged, false) || isNew)
    {
        renderer.SetVisibleRanges(m_toolpath->GetVisibleMoveRanges());
        RequestRedraw();
    }
    return isNew;
}

float Render::ToolpathCoverage() const
{
    if (!m_toolpath || !m_toolpath->fullExtent.IsValid() || !m_ui->GetState().toolpathShown ||
        !m_toolpathRenderer->flags.feeds)
        return 0.0f;

    // The window is two units wide and high.
    const AABB onScreen = m_camera->ProjectBox(m_toolpath->fullExtent.Transformed(m_toolpathRenderer->model));
    // A box of 1 by 2 units covers 1 * 2 / 4 = 0.5 of the window.
    const float share = onScreen.Size().x * onScreen.Size().y / 4.0f;
    return onScreen.IsValid() && std::isfinite(share) ? share : 0.0f;
}

void Render::UpdateToolpathEmphasis()
{
    if (m_toolpathDisplay.emphasis.Update(ToolpathCoverage(), static_cast<float>(m_frame.StepFactor())))
        RequestRedraw();
}

} // namespace Ostrel
