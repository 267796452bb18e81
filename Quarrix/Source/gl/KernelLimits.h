#pragma once

#include <cstdint>

namespace Qrx::KernelLimits
{
/// The file is GLSL that C++ reads as well: its constants are of this type.
using uint = std::uint32_t;
#include "Shaders/common/KernelLimits.glsl"
} // namespace Qrx::KernelLimits
