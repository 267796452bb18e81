#pragma once

#include <glm/vec3.hpp>

#include <cstdint>

// The GLSL twin is Shaders/common/PackedNormal.glsl.
namespace Qrx
{

/// The bits of a normal word that hold the direction; the two above them belong to the word's owner.
inline constexpr uint32_t kPackedNormalMask = 0x3FFFFFFF;

/// A unit vector in 30 bits: x in bits 0-9, y in 10-19, z in 20-29, each trunc((c + 1) * 511.5) limited to 0..1023.
/// A NaN component packs as 0, so the normal of a degenerate triangle is the word 0.
uint32_t PackNormal(const glm::vec3& normal);

/// The inverse of PackNormal, to within 1/511 on each axis; not normalised. Ignores bits 30 and 31.
glm::vec3 UnpackNormal(uint32_t word);

/// Red in bits 0-7, green in 8-15, blue in 16-23, each trunc(c * 255) limited to 0..255.
uint32_t PackColour(const glm::vec3& colour);

} // namespace Qrx
