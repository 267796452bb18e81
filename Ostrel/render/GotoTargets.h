#pragma once

#include "Ostrel/Playback.h"
#include "Ostrel/ui/Requests.h"

#include <span>

namespace Ostrel
{

class ToolpathData;

/// The move that `target` names, seen from `move`, which must exist.
int FindGotoMove(const ToolpathData& toolpath, GotoTarget target, int move);

/// The same for a button of the playback panel. Going back by a move or a tool, those skip what takes no time or way.
int FindJumpMove(const ToolpathData& toolpath, UI::Jump jump, int move);

/// In a toolpath's ascending line numbers or entity ids: the last move with `id`, else the last one with a lower id,
/// else move 0.
int FindLastMoveOf(const ToolpathData& toolpath, std::span<const uint32_t> ids, uint32_t id);

} // namespace Ostrel
