/*
 * Checks how a toolpath is turned into a flat list of elements, each with a position, an
 * orientation and a code. The tests describe a path with a builder, run it through Build() and
 * compare the elements, using moveEnds to find which of them belong to a move. They cover the
 * codes, the angles of oriented tools, the splitting of arcs and axis changes, a moved stock, and
 * equal results for any thread count or reused data.
 */
#include "Ostrel/kinematics/RotaryTransform.h"
#include "Ostrel/toolpath/ToolpathData.h"
#include "tests/support/HostToolpath.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gmock/gmock.h>
#include <omp.h>

#include <random>

namespace Ostrel
{
namespace
{

using QRX_API::Toolpath::LinearElement;
using testing::ElementsAre;
using Testing::ToolpathBuilder;

// The order matters: offsets are applied to the toolpath just set, and the elements are built from
// the result. The fixed {0, 0, 100} is why expected positions lie 100 higher in z than the path's;
// 0.02 is the chord tolerance.
LinearElementBuild Build(ToolpathData& data, const ToolpathBuilder& path, const glm::dmat4& setup = glm::dmat4(1.0))
{
    RotaryTransform directions;
    directions.SetDirectionMode(true);
    data.SetToolpath(path.Host());
    data.ApplyPositionOffsets(directions);
    return data.BuildLinearElements(directions, {0, 0, 100}, setup, 0.02);
}

LinearElementBuild Build(const ToolpathBuilder& path, const glm::dmat4& setup = glm::dmat4(1.0))
{
    ToolpathData data;
    return Build(data, path, setup);
}

TEST(LinearElements, CodesTellHowTheToolGetsThere)
{
    ToolpathBuilder path;
    path.Rapid({0, 0, 0}).Rapid({0, 0, 0}).Rapid({1, 0, 0}).Feed({2, 0, 0}).Move(MoveType{9}, {3, 0, 0});
    path.Spindle(0).Feed({4, 0, 0}).Flags(MoveFlag::Ignored).Feed({5, 0, 0}).Spindle(1);
    path.Flags(MoveFlag::NonCutting | MoveFlag::Marked).Rapid({6, 0, 0}).Flags(MoveFlag::Oriented).Feed({7, 0, 0});

    const LinearElementBuild build = Build(path);
    std::vector<std::uint32_t> codes;
    for (const LinearElement& element : build.elements)
        codes.push_back(element.code);
    EXPECT_THAT(codes, ElementsAre(4, 2, 0, 1, 3, 2, 68, 2, 1));
    // An entry is one past the move's last element. Move 4, of type 9, adds none and so repeats
    // the 4 before it; move 8, the oriented one, owns elements 7 and 8.
    EXPECT_THAT(build.moveEnds, ElementsAre(1, 2, 3, 4, 4, 5, 6, 7, 9));

    // An oriented move starts with its own pose, and gives z and x as angles.
    const float quarter = glm::radians(90.0f);
    EXPECT_EQ(build.elements[7].position, glm::vec3(6, 0, 100));
    EXPECT_EQ(build.elements[7].orientation, glm::vec4(quarter, quarter, 0, quarter));
}

TEST(LinearElements, TheAnglesOfAToolThatDoesNotSpinNeverReadAsASideFactor)
{
    // Its x axis one radian from world y, whose angle rounds to exactly 1 as a float.
    ToolpathBuilder path;
    path.Flags(MoveFlag::Oriented).Feed({0, 0, 0}).Feed({1, 0, 0});
    path.orientations = {{.m = {std::sin(1.0), std::cos(1.0), 0, -std::cos(1.0), std::sin(1.0), 0, 0, 0, 1}}};
    for (const LinearElement& element : Build(path).elements)
    {
        // Elements of tools without the flag carry 1 in w, as the tests below show, so an angle
        // must not land on it. The tolerance that follows, 1.2e-7, just admits the next float
        // above 1, about 1.19e-7 away.
        EXPECT_NE(std::abs(element.orientation.w), 1.0f);
        EXPECT_NEAR(element.orientation.w, 1.0f, 1.2e-7f);
        EXPECT_NEAR(element.orientation.z, 0.0f, 1e-7f);
    }
}

TEST(LinearElements, ArcsBecomeChordsAndTurningAxesSteps)
{
    ToolpathBuilder path;
    path.Axis({0, 0, 1}).Rapid({10, 0, 0}).Arc({-10, 0, 0}, {0, 0, 0}, false).Axis({0.1, 0, 1}).Feed({-14, 0, 0});
    const auto [elements, moveEnds] = Build(path);

    EXPECT_EQ(elements[1], (LinearElement{{10, 0, 100}, {0, 0, 100, 10}, 34}));
    for (std::uint32_t i = 2; i < moveEnds[1]; ++i)
    {
        EXPECT_EQ(elements[i].code, 33 + 256 * (i - 1));
        // The middle of a chord lies inside the circle of radius 10 by no more than the tolerance,
        // so between 9.98 and 10; the rest is rounding.
        EXPECT_NEAR(glm::length(glm::vec2(elements[i].position + elements[i - 1].position) / 2.0f), 9.99, 0.0101);
    }

    ASSERT_EQ(moveEnds[2] - moveEnds[1], 4u);
    // The second of four steps: x is halfway from -10 to -14, and the axis halfway from (0, 0, 1)
    // to (0.1, 0, 1).
    const LinearElement& halfway = elements[moveEnds[1] + 1];
    EXPECT_EQ(halfway.position, glm::vec3(-12, 0, 100));
    EXPECT_LT(glm::distance(halfway.orientation, glm::vec4(glm::normalize(glm::vec3(0.05, 0, 1)), 1)), 1e-6f);
}

TEST(LinearElements, FollowTheStockWhenItIsPlacedAnew)
{
    ToolpathBuilder path;
    path.Axis({0, 0, 1}).Rapid({1, 2, 3}).Feed({1, 2, 4}).Feed({1, 2, 5});
    path.motions = {
        {.move = 1, .channels = MotionChannel::Stock, .m = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1}}};

    // The setup does not touch the first element, since no stock motion is in force yet. From move
    // 1 on, (1, 2, 104) takes the half turn about x to (1, -2, -104) and the shift to (11, -2,
    // -104). The feed on which this happens has code 2 instead of 1.
    EXPECT_THAT(Build(path, glm::translate(glm::dmat4(1.0), {10, 0, 0})).elements,
                ElementsAre(LinearElement{{1, 2, 103}, {0, 0, 1, 1}, 4},
                            LinearElement{{11, -2, -104}, {0, 0, -1, 1}, 2},
                            LinearElement{{11, -2, -105}, {0, 0, -1, 1}, 1}));
}

TEST(LinearElements, DependNeitherOnThreadsNorOnThePreviousToolpath)
{
    std::mt19937 random(1);
    std::uniform_real_distribution<double> any(-1.0, 1.0);
    ToolpathBuilder path;
    while (path.MoveCount() < 20000)
    {
        const glm::dvec3 point(50 * any(random), 50 * any(random), any(random));
        path.Flags(random() % 4).Axis({any(random) / 9, 0, 1}).Rapid(point + 1.0).Feed(point);
        path.Arc(point + glm::dvec3(4, 0, 1), point + glm::dvec3(2, 0, 0), random() % 2);
    }

    const int threads = omp_get_max_threads();
    ToolpathData reused;
    // The repeated 1.5 rebuilds with nothing changed; the later values would show offsets or
    // elements left over from the pass before.
    for (const float offset : {1.5f, 1.5f, -2.0f, 0.0f})
    {
        path.positionOffsets = {{100, {0, 0, offset}}};
        omp_set_num_threads(1);
        const LinearElementBuild fresh = Build(path);
        omp_set_num_threads(8);
        EXPECT_TRUE(Build(reused, path).elements == fresh.elements) << offset;
    }
    // The setting outlives the test, so later ones would otherwise run with 8.
    omp_set_num_threads(threads);
}

} // namespace
} // namespace Ostrel
