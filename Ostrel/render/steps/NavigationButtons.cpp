/// The jump buttons of the playback panel, and the choice of one operation to play.
#include "Ostrel/render/Render.h"

#include "Ostrel/host/MessageSink.h"
#include "Ostrel/render/GotoTargets.h"
#include "Ostrel/toolpath/ToolpathData.h"
#include "Ostrel/ui/UIManager.h"

namespace Ostrel
{

// Returns the position that the frame goes on with. A jump is handled first, and a chosen
// operation then starts from the position that the jump reached.
double Render::HandleNavigationButtons(double position)
{
    ToolpathData* const toolpath = GetToolpath();
    const UI::NavigationInput input = m_ui->PollNavigation();
    if (input.hoverId)
        ReportTask(m_channels.Sink(), TaskKind::Tooltip, *input.hoverId);
    // The hover is reported above this check, so tooltips work without a toolpath. Jumps and the
    // choice of an operation need moves and end here.
    if (!toolpath || toolpath->MoveCount() == 0)
        return position;

    if (input.jump == UI::Jump::FromStart || input.jump == UI::Jump::ToEnd)
        position = JumpTo(input.jump == UI::Jump::ToEnd ? 1.0 : 0.0);
    else if (input.jump)
    {
        const int move = toolpath->FindMoveAtTime(position);
        // When the search yields the current move, the position stays as it is, even in the middle
        // of that move, instead of snapping to the move's time.
        if (const int target = FindJumpMove(*toolpath, *input.jump, move); target != move)
            position = JumpTo(toolpath->NormalizedTimeAt(target));
    }
    return input.operation ? SelectOperation(position, *input.operation) : position;
}

double Render::JumpTo(double position)
{
    m_ui->SetPlaybackTime(position);
    // The time is read back, so that the collision check and the caller use what the playback
    // really holds, should it differ from the request.
    const double reached = m_ui->GetPlaybackTime();
    CheckCollisionsAhead(reached);
    return reached;
}

double Render::SelectOperation(double position, int operation)
{
    ToolpathData* const toolpath = GetToolpath();
    const bool all = operation == UI::NavigationInput::kAllOperations;
    for (int i = 0; i < std::ssize(toolpath->operations); ++i)
        m_toolpath.SetOperationVisibility(i, all || i == operation);

    const auto startOf = [&](int index)
    { return toolpath->NormalizedTimeAt(static_cast<int>(toolpath->OperationFirstMove(index))); };
    UI::Playback& playback = m_ui->Edit()->playback;
    playback.rangeStart = all ? 0.0 : startOf(operation);
    // An operation lasts until the next one starts: choosing index 2 plays from the first move of
    // 2 to the first move of 3.
    playback.rangeEnd = all ? 1.0 : startOf(operation + 1);

    // The slider may stay where it is, and yet stand for another time.
    playback.seekReported |= !all;
    // The range has to be set before this, because the slider's place is relative to it.
    playback.ShowTime(position);
    // Showing all operations keeps the position, while a single one is played from its beginning.
    return JumpTo(all ? position : playback.rangeStart);
}

} // namespace Ostrel
