/*
 * Remembers what the renderer was last given, so that a frame hands over only what differs.
 * ShowNew, SetOperationVisibility and FollowRotaryAxes only mark things as stale, and
 * UpdateDisplay compares and uploads. Set must come before ShowNew, which uses the data unchecked.
 * Without a renderer the data and its extents are still kept, and the drawing steps do nothing.
 */
#include "Ostrel/render/ViewToolpath.h"

#include "Ostrel/camera/Camera.h"
#include "Ostrel/kinematics/RotaryTransform.h"
#include "Ostrel/render/PlaybackRange.h"
#include "Ostrel/toolpath/ToolpathRenderer.h"

#include <cmath>

namespace Ostrel
{

// Defined here rather than in the header, which only declares the types that the unique pointers
// must be able to delete.
ViewToolpath::ViewToolpath() = default;
ViewToolpath::~ViewToolpath() = default;

void ViewToolpath::CreateRenderer()
{
    m_renderer = std::make_unique<ToolpathRenderer>();
}

void ViewToolpath::DestroyRenderer()
{
    m_renderer.reset();
}

ToolpathData& ViewToolpath::Set(const HostToolpath& toolpath)
{
    if (!m_data)
        m_data = std::make_unique<ToolpathData>();
    m_data->SetToolpath(toolpath);
    return *m_data;
}

void ViewToolpath::ShowNew()
{
    std::vector<ToolpathVertex> vertices = m_data->BuildPathVertices();
    m_data->ComputeExtents(vertices);
    if (!m_renderer)
        return;

    m_newVertices = std::move(vertices);
    // Emptied so that the next comparison in UpdateDisplay differs, even if the new path is at the
    // same move number and mode as the old one.
    m_shownMoveAndMode.reset();
    m_highlightedMove.reset();
    m_renderer->pathBuilt = m_renderer->vectorsBuilt = false;
}

void ViewToolpath::SetOperationVisibility(uint32_t operation, bool visible)
{
    if (!m_data || operation >= m_data->operations.size())
        return;

    const auto lock = m_data->Lock();
    // Accumulates, so that a later call that changes nothing does not lose a change still waiting
    // for the next frame.
    m_operationVisibilityChanged |= m_data->operationVisibility[operation] != visible;
    m_data->operationVisibility[operation] = visible;
}

void ViewToolpath::Place(const glm::mat4& table)
{
    if (m_renderer)
        m_renderer->model = m_renderer->selection.model = table;
}

std::optional<int> ViewToolpath::PickMove(const Camera& camera, const glm::ivec2& cursor)
{
    if (!m_renderer)
        return std::nullopt;
    m_renderer->PickPoint(camera, cursor.x, cursor.y);
    return m_renderer->selection.PickedMove();
}

void ViewToolpath::MarkMove(std::optional<int> move)
{
    // No move is passed on as -1.
    if (m_renderer && m_data)
        m_renderer->selection.SetSelectedPoints(m_data->GetMovePoint(move.value_or(-1)));
}

void ViewToolpath::FollowRotaryAxes(const RotaryTransform& rotary)
{
    if (!m_data)
        return;

    m_data->ReapplyPositionOffsets(rotary);
    m_shownMoveAndMode.reset();
    if (m_renderer)
        m_renderer->vectorsBuilt = false;
}

ViewToolpath::DisplayUpdate ViewToolpath::UpdateDisplay(double position, ToolpathMode mode,
                                                        const RotaryTransform& rotary, double millimetresPerUnit)
{
    if (!m_renderer || !m_data)
        return {};

    DisplayUpdate update{.newPath = !m_renderer->pathBuilt};
    if (update.newPath)
        m_renderer->SetPathVertices(std::exchange(m_newVertices, {}));

    // A vector is one unit of the host long.
    if (m_renderer->flags.toolVectors && !m_renderer->vectorsBuilt)
        m_renderer->SetVectorVertices(m_data->BuildToolVectorVertices(rotary, millimetresPerUnit));

    const int move = m_data->FindMoveAtTime(position);
    // The exchange runs only while highlighting is on, so the remembered move is the one last
    // handed over, and switching it on later catches up.
    if (m_renderer->flags.highlightMove && std::exchange(m_highlightedMove, move) != move)
        m_renderer->SetHighlightVertices(m_data->GetMoveVertices(move));

    const std::pair moveAndMode(move, mode);
    // Stores the new pair and compares the old one: going from move 4 to 5 in one mode sets the
    // range once, and further frames within move 5 leave it alone.
    if (std::exchange(m_shownMoveAndMode, moveAndMode) != moveAndMode)
    {
        m_renderer->SetPlaybackRange(GetPlaybackRange(*m_data, mode, move, rotary));
        update.redraw = true;
    }

    // The exchange stands first so that the flag is cleared also when a new path alone would call
    // for the ranges.
    if (std::exchange(m_operationVisibilityChanged, false) || update.newPath)
    {
        m_renderer->SetVisibleRanges(m_data->GetVisibleMoveRanges());
        update.redraw = true;
    }
    return update;
}

float ViewToolpath::Coverage(const Camera& camera, bool shown) const
{
    if (!m_data || !m_renderer || !m_data->fullExtent.IsValid() || !shown || !m_renderer->flags.feeds)
        return 0.0f;

    // The window is two units wide and high.
    const AABB onScreen = camera.ProjectBox(m_data->fullExtent.Transformed(m_renderer->model));
    // The whole window has an area of 2 x 2 = 4, so a box 1 wide and 0.5 high covers 0.5 / 4 =
    // 0.125 of it.
    const float share = onScreen.Size().x * onScreen.Size().y / 4.0f;
    return onScreen.IsValid() && std::isfinite(share) ? share : 0.0f;
}

bool ViewToolpath::UpdateEmphasis(const Camera& camera, bool shown, float stepFactor)
{
    return m_emphasis.Update(Coverage(camera, shown), stepFactor);
}

} // namespace Ostrel
