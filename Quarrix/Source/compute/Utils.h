#pragma once

#include "Quarrix/Source/math/AABB.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Qrx::Utils
{
/// Consecutive entries of a list of counts.
struct Batch
{
    uint32_t first = 0;
    uint32_t last = 0;   ///< Inclusive.
    uint32_t prefix = 0; ///< The sum of the entries before the batch.
    uint32_t count = 0;  ///< The sum of its own entries.

    bool operator==(const Batch&) const = default;
};

/// Cuts a list, given as its inclusive prefix sum, into batches whose counts stay within `limit`. An entry above the
/// limit gets a batch of its own; leading zeros get none.
std::vector<Batch> SplitIntoBatches(std::span<const uint32_t> prefixCounts, uint32_t limit);

struct Grid
{
    uint32_t x = 0;
    uint32_t y = 0;

    bool operator==(const Grid&) const = default;
};

/// A grid of at least `groups` work groups that stays within the 65,535 OpenGL promises along each axis.
Grid DispatchGrid(uint32_t groups);

constexpr uint32_t DivideRoundingUp(uint32_t value, uint32_t divisor)
{
    return value / divisor + (value % divisor != 0);
}

constexpr uint32_t RoundUpToMultiple(uint32_t value, uint32_t multiple)
{
    return DivideRoundingUp(value, multiple) * multiple;
}

/// Both coordinates differ by less than 1e-7.
bool NearlyEqual2D(const glm::vec2& a, const glm::vec2& b);

/// +1 for a counter-clockwise triangle, -1 for a clockwise one, 0 when twice its area is at most 1e-7.
float Orientation2D(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c);

struct Rectangle
{
    glm::vec2 min{FLT_MAX};
    glm::vec2 max{-FLT_MAX};
};

Rectangle BoundingRect2D(std::span<const glm::vec2> points);
} // namespace Qrx::Utils
