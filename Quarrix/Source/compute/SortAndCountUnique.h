#pragma once

#include "Quarrix/Source/gl/SSBO.h"

namespace Qrx
{
/// Replaces every word by its rank, from 0, among the distinct words of the buffer, and returns how many there are.
/// No word may be above `largestValue`, which only makes the sort cheaper.
uint32_t SortAndCountUnique(SSBO& values, uint32_t largestValue = UINT32_MAX);
} // namespace Qrx
