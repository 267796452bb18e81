/*
 * Packs directions and colours into 32-bit words by scaling each component to an integer field and
 * shifting it into place; normals can be unpacked again.
 */
#include "Quarrix/Source/math/PackedNormal.h"

#include <algorithm>

namespace Qrx
{

namespace
{

constexpr uint32_t kNormalFieldMax = 1023;
constexpr uint32_t kColourFieldMax = 255;

/// Truncates into 0..max; NaN gives 0.
uint32_t Quantise(float value, uint32_t max)
{
    // The limit comes before the cast, as converting a float beyond the integer's range is
    // undefined.
    return value > 0.0f ? static_cast<uint32_t>(std::min(value, static_cast<float>(max))) : 0;
}

} // namespace

uint32_t PackNormal(const glm::vec3& normal)
{
    // A component of 0 becomes 511.5, packs as 511 and unpacks to about -0.001.
    const auto field = [](float c) { return Quantise((c + 1.0f) * (0.5f * kNormalFieldMax), kNormalFieldMax); };
    return field(normal.x) | field(normal.y) << 10 | field(normal.z) << 20;
}

glm::vec3 UnpackNormal(uint32_t word)
{
    const glm::uvec3 fields = glm::uvec3(word, word >> 10, word >> 20) & kNormalFieldMax;
    return glm::vec3(fields) * (2.0f / kNormalFieldMax) - 1.0f;
}

uint32_t PackColour(const glm::vec3& colour)
{
    const auto field = [](float c) { return Quantise(c * kColourFieldMax, kColourFieldMax); };
    return field(colour.r) | field(colour.g) << 8 | field(colour.b) << 16;
}

} // namespace Qrx
