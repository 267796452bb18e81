/// Session files and "setup.bin" as bytes; SessionLayout.h describes the format.
#pragma once

#include "Ostrel/session/SessionRecords.h"

#include <span>

namespace Ostrel
{

/// Throws when the content is too large to be compressed.
Bytes WriteSessionBlob(const SessionContent& content);

/// Replaces the members that the image has chunks for. False, with nothing read, when its closing hash is wrong.
///
/// A malformed image gives short or empty members. Time and memory are bounded by the image's size, whatever it claims.
bool ReadSessionBlob(SessionContent& content, std::span<const std::uint8_t> image);

} // namespace Ostrel
