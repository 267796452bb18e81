#pragma once

#include "Ostrel/Playback.h"

#include <span>

namespace Ostrel
{

class ToolpathData;

/// The move that `target` names, seen from `move`, which must exist.
int FindGotoMove(const ToolpathData& toolpath, GotoTarget target, int move);

/// In a toolpath's ascending line numbers or entity ids: the last move with `id`, else the last one with a lower id,
/// else move 0.
int FindLastMoveOf(const ToolpathData& toolpath, std::span<const uint32_t> ids, uint32_t id);

} // namespace Ostrel
