#pragma once

#include "Ostrel/toolpath/ToolpathRenderer.h"

namespace Ostrel
{

/// The moves that `mode` shows while the playback is at `move`.
PlaybackRange GetPlaybackRange(const ToolpathData& toolpath, ToolpathMode mode, int move, RotaryTransform rotary);

} // namespace Ostrel
