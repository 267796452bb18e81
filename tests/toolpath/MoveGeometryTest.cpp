/*
 * Checks the length, the points and the subdivision of arc moves against values worked out by
 * hand. A move stores its end but not its start, so the start is passed along with it to each
 * function.
 */
#include "Ostrel/toolpath/MoveGeometry.h"
#include "tests/support/HostToolpath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace Ostrel
{
namespace
{

using std::numbers::pi;
using std::numbers::sqrt2;

ToolpathMove Arc(const glm::dvec3& end, const glm::dvec3& center, bool clockwise, const glm::dvec3& axis)
{
    return Testing::ToolpathBuilder().Arc(end, center, clockwise, axis).moves.front();
}

TEST(MoveGeometry, ArcsHaveTheirClosedFormLengthAndMidpoint)
{
    const glm::dvec3 o{0}, z{0, 0, 1}, far{1500.1, 0.3, 0};
    const double h = sqrt2 / 2;
    // Equal start and end mean a full turn, as in the helix and the far circle. The helix also
    // shows that the centre's height along the axis does not count. In the last two cases no arc
    // fits: the length is that of the straight line, 2.02 for radii 1 and 1.02, and the point at
    // one half is already the end.
    const struct
    {
        const char* name;
        glm::dvec3 start;
        ToolpathMove move;
        double length;
        glm::dvec3 middle;
    } cases[] = {
        {"quarter", {1, 0, 0}, Arc({0, 1, 0}, o, false, z), pi / 2, {h, h, 0}},
        {"the long way", {1, 0, 0}, Arc({0, 1, 0}, o, true, z), 3 * pi / 2, {-h, -h, 0}},
        {"half, clockwise", {1, 0, 0}, Arc({-1, 0, 0}, o, true, z), pi, {0, -1, 0}},
        {"half, counter-clockwise", {1, 0, 0}, Arc({-1, 0, 0}, o, false, z), pi, {0, 1, 0}},
        {"helix", {1, 0, 0}, Arc({1, 0, 2}, {0, 0, 9}, false, z), std::hypot(2, 2 * pi), {-1, 0, 1}},
        {"tilted", {2, 0, 0}, Arc({-2, 0, 0}, o, false, {0, -h, h}), 2 * pi, {0, sqrt2, sqrt2}},
        {"far circle", far, Arc(far, {1500.1, 5.3, 0}, true, z), 10 * pi, {1500.1, 10.3, 0}},
        {"radii differ", {1, 0, 0}, Arc({-1.02, 0, 0}, o, false, z), 2.02, {-1.02, 0, 0}},
        {"no axis", {1, 0, 0}, Arc({0, 1, 0}, o, false, o), sqrt2, {0, 1, 0}},
    };
    for (const auto& arc : cases)
    {
        EXPECT_NEAR(MoveLength(arc.move, arc.start), arc.length, 1e-9) << arc.name;
        EXPECT_LT(glm::distance(ArcPointAt(arc.move, arc.start, 0.5), arc.middle), 1e-9) << arc.name;
        EXPECT_LT(glm::distance(ArcPointAt(arc.move, arc.start, 1.0), EndOf(arc.move)), 1e-9) << arc.name;
    }
}

TEST(MoveGeometry, ChordsKeepTheToleranceWithinTheStepLimits)
{
    const auto halfCircle = [](double radius) {
        return *ComputeArcParameters(Arc({-radius, 0, 0}, {0, 0, 0}, false, {0, 0, 1}), {radius, 0, 0});
    };

    const std::uint32_t pieces = halfCircle(10).PieceCount(0.02);
    // A chord over the angle a strays r * (1 - cos(a / 2)) from its arc. For radius 10 this needs
    // 25 pieces: 25 stray 0.0197 and 24 stray 0.0214. The second check allows one piece more than
    // needed.
    EXPECT_LE(10 * (1 - std::cos(pi / pieces / 2)), 0.02);
    EXPECT_GT(10 * (1 - std::cos(pi / (pieces - 2) / 2)), 0.02);
    // Here the step limits decide. By tolerance alone, radius 0.05 would do with 2 pieces and
    // radius 1e5 would need about 2500, yet a half circle keeps to about 15 to 360. A tolerance of
    // zero gives the lower count.
    EXPECT_NEAR(halfCircle(0.05).PieceCount(0.02), 15, 1);
    EXPECT_NEAR(halfCircle(1e5).PieceCount(0.02), 360, 1);
    EXPECT_NEAR(halfCircle(10).PieceCount(0.0), 15, 1);
}

} // namespace
} // namespace Ostrel
