#pragma once

#include "Quarrix/Source/gl/SSBO.h"

/// Ascending sorts of 32-bit keys, each with a 32-bit payload that moves with it. Small inputs and many segments take
/// a bitonic sort, which puts equal keys in the order of their payloads; one larger input takes a radix sort, which
/// keeps equal keys in the order they come in. The order of equal keys is repeatable, and where the payloads ascend on
/// entry, as indices do, it is the same for both.
namespace Qrx::GpuSorter
{
/// Sorts the first `count` elements in place. A caller that knows that no key is above `largestKey` spares the radix
/// sort the digits above it; the order is the same.
void SortUint(SSBO& keys, SSBO& payload, uint32_t count, uint32_t largestKey = UINT32_MAX);

/// Sorts `count` floats in place, equal ones by index: `indices` must ascend on entry, as a counting buffer does.
void SortFloatByIndex(SSBO& keys, SSBO& indices, uint32_t count);

/// Sorts each of consecutive segments on its own, in place. Their length must be a power of two of at least 512,
/// unless there is only one and it is longer than 262,144.
void SortFloat(SSBO& keys, SSBO& payload, uint32_t segmentLength, uint32_t segmentCount);
} // namespace Qrx::GpuSorter
