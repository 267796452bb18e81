#pragma once

#include <cstdint>
#include <string_view>

namespace Qrx
{

inline constexpr std::uint64_t kFnv1aOffsetBasis = 0xcbf29ce484222325;
inline constexpr std::uint64_t kFnv1aPrime = 0x100000001b3;

/// The 64-bit FNV-1a hash, by which tools, geometries, machine parts and shaders are found from their names.
constexpr std::uint64_t Fnv1a(std::string_view bytes)
{
    std::uint64_t hash = kFnv1aOffsetBasis;
    for (const char byte : bytes)
        hash = (hash ^ static_cast<unsigned char>(byte)) * kFnv1aPrime;
    return hash;
}

} // namespace Qrx
