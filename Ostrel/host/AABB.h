#pragma once

#include "Quarrix/Source/math/AABB.h"

namespace Ostrel
{
/// The module shares its box with the geometry library.
using Qrx::AABB;
} // namespace Ostrel
