#pragma once

#include <array>
#include <cstdint>
#include <map>

namespace Ostrel
{

/// A tool's own orientation, as the tool table hands it to the toolpath.
struct ToolOrientation
{
    std::array<double, 9> m = {1, 0, 0, 0, 1, 0, 0, 0, 1}; ///< In the host's order; the identity while not valid.
    bool valid = false;                                    ///< False: the tool has no orientation of its own.
};

/// From a tool id (FNV-1a 64 of its id text in UTF-8) to the tool's index in the tool table.
using ToolIdMap = std::map<uint64_t, uint32_t>;

} // namespace Ostrel
