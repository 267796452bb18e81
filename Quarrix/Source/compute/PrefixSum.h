#pragma once

#include "Quarrix/Source/gl/SSBO.h"

#include <optional>

/// Inclusive prefix sums of 32-bit words, wholly on the GPU. The last word of a result is the total.
namespace Qrx::PrefixSum
{
/// Scans the first `count` words of the input, all by default, into an output that holds as many. The two may be one
/// buffer.
void Run(const SSBO& input, SSBO& output, std::optional<uint32_t> count = std::nullopt);

/// Scans a buffer in place and reads its total back.
uint32_t RunAndTotal(SSBO& counts);

/// Word i of the output, which is sized here, becomes the number of set bits in words 0 to i of a bit field.
void RunPopCount(const SSBO& bits, SSBO& output);
} // namespace Qrx::PrefixSum
