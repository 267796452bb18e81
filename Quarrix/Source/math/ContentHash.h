#pragma once

#include <cstddef>
#include <cstdint>

namespace Qrx
{

/// The 64-bit hash that closes session files and the stored colour file. Its value is part of those formats.
uint64_t HashBytes(const void* data, size_t length);

/// Hash for maps keyed by floats: FNV-1a of the value's four bytes, with 0.0 and -0.0 hashed alike.
uint64_t HashFloat(float value);

} // namespace Qrx
