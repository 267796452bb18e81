/*
 * Picks the DPI for drawing: the true one rounded to whole steps, else the system's figure
 * unrounded.
 */
#include "Ostrel/render/DisplayScale.h"

#include "Ostrel/host/UIContext.h"
#include "Platform/Window.h"

#include <algorithm>

namespace Ostrel
{

int RoundDpi(int dpi)
{
    constexpr int kStep = UIContext::kBaseDpi;
    // 144 DPI is 1.5 steps, 1.8 with the addition, and truncates to 96; 168 gives 2.05 and so 192.
    return std::max(static_cast<int>(static_cast<float>(dpi) / kStep + 0.3f), 1) * kStep;
}

int GetScaledDpi(Platform::WindowHandle window)
{
    const std::optional<int> trueDpi = Platform::TrueMonitorDpi(window);
    return trueDpi ? RoundDpi(*trueDpi) : Platform::MonitorDpi(window);
}

} // namespace Ostrel
