#include "Quarrix/Source/enhance/Tool.h"

#include <gtest/gtest.h>

namespace Qrx::Tools
{
namespace
{

using QRX_API::ToolProfileRecord;

/// An open revolved side of `n` points that rises in steps, with its mirror image across the axis after it, as the
/// module hands it over.
ToolProfileRecord MirroredSide(std::uint32_t n)
{
    ToolProfileRecord record;
    record.revolved = true;
    record.pointCount = n;
    record.start = {2.0f, 0.0f};
    record.centers.fill(glm::vec2(ToolProfileRecord::kNoCenter));
    const std::uint32_t held = std::min(2 * n + 2, ToolProfileRecord::kMaxPoints);
    for (std::uint32_t i = 0; i < held; ++i)
    {
        const std::uint32_t k = i < n ? i : i < 2 * n ? 2 * n - 1 - i : 0;
        const glm::vec2 side{i % 2 == 0 ? 3.0f : 2.0f, 0.1f * static_cast<float>(k + 1)};
        record.points[i] = i < n       ? side
                           : i < 2 * n ? glm::vec2(-side.x, side.y)
                                       : glm::vec2(i == 2 * n ? -2.0f : 2.0f, 0.0f);
    }
    return record;
}

TEST(ToolForms, AnOutlineThatFillsTheRecordExactlyIsKeptAndOnePastItIsEmpty)
{
    constexpr std::uint32_t kSideThatFills = (ToolProfileRecord::kMaxPoints - 2) / 2;
    for (const std::uint32_t n : {3u, kSideThatFills - 1, kSideThatFills})
    {
        SCOPED_TRACE(n);
        const Tool outline = MakeOutlineForm(MirroredSide(n));
        EXPECT_GE(outline.profile.pointCount, 2 * n + 1);
        EXPECT_LE(outline.profile.pointCount, 2 * n + 2);
    }
    EXPECT_EQ(MakeOutlineForm(MirroredSide(kSideThatFills + 1)).profile.pointCount, 0u);
}

} // namespace
} // namespace Qrx::Tools
