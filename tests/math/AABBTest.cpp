/*
 * Checks how boxes grow, transform and measure themselves, with empty boxes and NaN input as the
 * edge cases.
 */
#include "Quarrix/Source/math/AABB.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace Qrx
{
namespace
{

TEST(AABB, AnEmptyBoxStaysEmptyAndNaNChangesNothing)
{
    AABB box;
    box.Extend(glm::vec3(NAN));
    box.Extend(AABB{});
    EXPECT_FALSE(box.Transformed(glm::mat4(2.0f)).IsValid());
    EXPECT_EQ(box.DiagonalLength(), 0.0f);

    box.Extend({1.0f, 2.0f, 3.0f});
    box.Extend(glm::vec3(NAN));
    // The box is the single point (1, 2, 3), so the distance is that of a 3-4-5 triangle.
    EXPECT_EQ(box.DistanceTo({4.0f, 6.0f, 3.0f}), 5.0f);
}

TEST(AABB, MeasuresTheUnitBox)
{
    AABB box{glm::vec3(0.0f), glm::vec3(1.0f)};
    EXPECT_EQ(box.MaxProjection({1.0f, -1.0f, 0.0f}), 1.0f);

    const AABB turned = box.Transformed(glm::rotate(glm::mat4(1.0f), glm::radians(45.0f), {0.0f, 0.0f, 1.0f}));
    EXPECT_LT(glm::distance(turned.min, {-0.7071068f, 0.0f, 0.0f}), 1e-6f);
    EXPECT_LT(glm::distance(turned.max, {0.7071068f, 1.4142135f, 1.0f}), 1e-6f);

    const std::vector<float> edges = box.EdgeVertices();
    // Twelve edges with two ends of three floats each make 72.
    ASSERT_EQ(edges.size(), 72u);
    EXPECT_EQ(std::vector(edges.begin(), edges.begin() + 12), (std::vector<float>{0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}));

    // The box is swept along the offset: min.x drops to -2 while max.x stays at 1.
    box.ExtendByOffset({-2.0f, 0.0f, 0.0f});
    EXPECT_EQ(box, (AABB{{-2.0f, 0.0f, 0.0f}, glm::vec3(1.0f)}));
}

} // namespace
} // namespace Qrx
