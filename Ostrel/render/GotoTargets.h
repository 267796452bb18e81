#pragma once

#include "Ostrel/Playback.h"
#include "Ostrel/render/FrameTasks.h"
#include "Ostrel/ui/Requests.h"

#include <span>

namespace Ostrel
{

class PlaybackRequests;
class ToolpathData;

namespace UI
{
class UIManager;
} // namespace UI

/// The move that `target` names, seen from `move`, which must exist.
int FindGotoMove(const ToolpathData& toolpath, GotoTarget target, int move);

/// The same for a button of the playback panel. Going back by a move or a tool, those skip what takes no time or way.
int FindJumpMove(const ToolpathData& toolpath, UI::Jump jump, int move);

/// In a toolpath's ascending line numbers or entity ids: the last move with `id`, else the last one with a lower id,
/// else move 0.
int FindLastMoveOf(const ToolpathData& toolpath, std::span<const uint32_t> ids, uint32_t id);

/// What the host's gotos reach: the toolpath, which may be null, that they find their move in; the position that the
/// host asked for last, which they are reckoned from while it waits and leave their own in; and the slider, which they
/// are reckoned from when none waits.
struct PlaybackMoves
{
    using IsRecordOfParts = void;

    const ToolpathData* toolpath;
    PlaybackRequests& requests;
    const UI::UIManager& ui;

    /// The move at the position that the host last asked for, or else at the slider; -1 without a toolpath.
    int CurrentMove() const;

    void GotoLine(uint32_t line) const;
    void GotoEntity(uint32_t entityId) const;
    void GotoCommand(GotoTarget target) const;
};

template <>
PlaybackMoves PartsOf<PlaybackMoves>(Render& view);

} // namespace Ostrel
