/*
 * Hashes bytes by folding FNV-1a values into a running hash, and a float by its bit pattern.
 */
#include "Quarrix/Source/math/ContentHash.h"

#include "Quarrix/Source/math/Fnv1a.h"

namespace Qrx
{

uint64_t HashBytes(const void* data, size_t length)
{
    constexpr uint64_t kSeed = 0x000E769025EC5825;
    constexpr size_t kBlockSize = 8;
    constexpr uint64_t kBlockFactor = 31;
    constexpr uint64_t kTailFactor = 53;

    std::string_view rest(static_cast<const char*>(data), length);
    uint64_t hash = kSeed;
    // Whole blocks come first, then single bytes: 11 bytes make one block step and three tail
    // steps.
    for (; rest.size() >= kBlockSize; rest.remove_prefix(kBlockSize))
        hash = hash * kBlockFactor + Fnv1a(rest.substr(0, kBlockSize));
    for (; !rest.empty(); rest.remove_prefix(1))
        hash = hash * kTailFactor + Fnv1a(rest.substr(0, 1));
    return hash;
}

uint64_t HashFloat(float value)
{
    // NaN fails the comparison and so keeps its own bits.
    const float canonical = value == 0.0f ? 0.0f : value;
    return Fnv1a({reinterpret_cast<const char*>(&canonical), sizeof(canonical)});
}

} // namespace Qrx
