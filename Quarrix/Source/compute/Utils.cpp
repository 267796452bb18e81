/*
 * Small CPU helpers that size batches and dispatches and answer 2D geometry questions.
 */
#include "Quarrix/Source/compute/Utils.h"

#include <cmath>

namespace Qrx::Utils
{
namespace
{
constexpr uint32_t kMaxGroupsPerAxis = 65'535;
constexpr float kTolerance2D = 1e-7f;
} // namespace

std::vector<Batch> SplitIntoBatches(std::span<const uint32_t> prefixCounts, uint32_t limit)
{
    std::vector<Batch> batches;
    for (uint32_t i = 0; i < prefixCounts.size(); ++i)
    {
        if (prefixCounts[i] == 0)
            continue;
        // With prefix sums {3, 5, 9} and limit 5, entries 0 and 1 form a batch of 5. Entry 2 would
        // raise it to 9, so it starts a new one with prefix 5 and count 4.
        if (batches.empty())
            batches.push_back({.first = i});
        else if (prefixCounts[i] - batches.back().prefix > limit)
            batches.push_back({.first = i, .prefix = prefixCounts[i - 1]});
        batches.back().last = i;
        batches.back().count = prefixCounts[i] - batches.back().prefix;
    }
    return batches;
}

Grid DispatchGrid(uint32_t groups)
{
    if (groups <= kMaxGroupsPerAxis)
        return {groups, 1};
    // A near-square grid may exceed the request: 70,000 groups become 265 * 265 = 70,225.
    const auto side = static_cast<uint32_t>(std::ceil(std::sqrt(static_cast<double>(groups))));
    return {side, side};
}

bool NearlyEqual2D(const glm::vec2& a, const glm::vec2& b)
{
    return std::abs(a.x - b.x) < kTolerance2D && std::abs(a.y - b.y) < kTolerance2D;
}

float Orientation2D(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c)
{
    // The cross product of the edges from b, whose sign gives the turning direction.
    const float twiceArea = (a.y - b.y) * (c.x - b.x) - (c.y - b.y) * (a.x - b.x);
    return std::abs(twiceArea) <= kTolerance2D ? 0.0f : std::copysign(1.0f, twiceArea);
}

Rectangle BoundingRect2D(std::span<const glm::vec2> points)
{
    // Without points the rectangle stays inverted, with min above max.
    Rectangle bounds;
    for (const glm::vec2& point : points)
        bounds = {glm::min(bounds.min, point), glm::max(bounds.max, point)};
    return bounds;
}
} // namespace Qrx::Utils
