#pragma once

/// The readers of outside files, each behind one entry that takes the file's bytes. The fuzzers drive them, and a test
/// replays the inputs that once broke them. An entry returns normally for every input; a fault of a reader shows as a
/// crash, a sanitizer report, or an exception that the reader does not promise.

#include <cstdint>
#include <span>
#include <string_view>

namespace Testing
{

using Bytes = std::span<const std::uint8_t>;

struct Reader
{
    std::string_view name; ///< Also the folder of its fixtures.
    void (*read)(Bytes bytes);
};

/// STL, ".idxlist", ".ToolData", machine definitions and "setup.bin".
std::span<const Reader> Readers();

/// The reader of this name; the process ends when there is none.
const Reader& FindReader(std::string_view name);

} // namespace Testing
