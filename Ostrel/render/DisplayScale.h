#pragma once

#include "Platform/Types.h"

namespace Ostrel
{

/// The interface is drawn at whole multiples of 96 DPI: the next one from seven tenths of a step on.
int RoundDpi(int dpi);

/// The DPI at which to draw in `window`: rounded, where the system tells the monitor's true DPI.
int GetScaledDpi(Platform::WindowHandle window);

} // namespace Ostrel
