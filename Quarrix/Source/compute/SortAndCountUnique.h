#pragma once

#include "Quarrix/Source/gl/SSBO.h"

namespace Qrx
{
/// Replaces every word by its rank, from 0, among the distinct words of the buffer, and returns how many there are.
uint32_t SortAndCountUnique(SSBO& values);
} // namespace Qrx
