/*
 * Ties distances along a toolpath to its linear elements and back. The fixture builds one short
 * toolpath, breaks it into elements and makes the map from both; the tests then ask the map for
 * the cutting target at a distance, for the tool and kind of the elements, and for the times of
 * contact ranges. Distances are shares of the whole length, from 0 to 1.
 */
#include "Ostrel/stock/ElementMap.h"
#include "Ostrel/kinematics/RotaryTransform.h"
#include "Quarrix/Source/math/Fnv1a.h"
#include "tests/support/HostToolpath.h"

#include <gtest/gtest.h>

#include <numbers>

namespace Ostrel
{
namespace
{

/// Two straight moves of 10, a half circle of length 20, then 10 more with another tool.
class ElementMapTest : public testing::Test
{
protected:
    ElementMapTest()
    {
        // Half a circle of this radius measures 20, which makes the whole path 50 long, so 0.1 of
        // the distance is 5 units.
        constexpr double kRadius = 20.0 / std::numbers::pi;
        Testing::ToolpathBuilder path;
        path.Tool("A", {0, 0, 0}).Feed({10, 0, 0}).Feed({20, 0, 0}).Arc({20, 2 * kRadius, 0}, {20, kRadius, 0}, false);
        path.EndOperation(1).Flags(MoveFlag::Turning).Tool("B", {0, 0, 0}).Feed({10, 0, 0}).EndOperation(2);
        toolpath.SetToolpath(path.Host());
        build = toolpath.BuildLinearElements({}, glm::dvec3(0.0), glm::dmat4(1.0), 0.02);
        map = ElementMap(toolpath, build);
    }

    // A zero fraction means that nothing of the element is cut yet, so the tool stands at the end
    // of the one before. That case returns early because the element may then be one past the
    // last, where `at` would throw.
    glm::vec3 ToolAt(double distance) const
    {
        const auto [element, fraction] = map.TargetAt(toolpath.FindMoveAtDistance(distance), distance);
        const glm::vec3 from = build.elements.at(element - 1).position;
        return fraction == 0.0f ? from : glm::mix(from, build.elements.at(element).position, fraction);
    }

    ToolpathData toolpath;
    LinearElementBuild build;
    ElementMap map;
};

TEST_F(ElementMapTest, TargetsPutTheToolAtTheDistance)
{
    constexpr float kRadius = 20.0f / std::numbers::pi_v<float>;
    EXPECT_EQ(map.TargetAt(0, 0.0), ElementTarget());
    EXPECT_LT(glm::distance(ToolAt(0.1), glm::vec3(5, 0, 0)), 1e-4f);
    // 0.6 of 50 is 30, which is halfway round the arc; the chords may stray from it by 0.02.
    EXPECT_LT(glm::distance(ToolAt(0.6), glm::vec3(20 + kRadius, kRadius, 0)), 0.03f);
    EXPECT_LT(glm::distance(ToolAt(0.9), glm::vec3(5, 0, 0)), 1e-3f);
    EXPECT_EQ(map.TargetAt(5, 1.0), (ElementTarget{map.ElementCount(), 0.0f}));

    // Just past a corner the lookup still names the move before it, and the cut must not run ahead along the next.
    EXPECT_EQ(map.TargetAt(1, 0.3), (ElementTarget{build.moveEnds[1], 0.0f}));
}

TEST_F(ElementMapTest, ElementsTakeTheToolAndKindOfTheirMove)
{
    // An entry of `moveEnds` is one past the last element of its move, hence also the first
    // element of the next move with elements.
    const std::uint32_t change = build.moveEnds[3];
    const std::vector<std::uint16_t> tools = map.BuildElementToolIndices({{Qrx::Fnv1a("A"), 7}});
    const std::vector<bool> turning = map.BuildTurningBits();
    ASSERT_EQ(tools.size(), build.elements.size());
    for (std::uint32_t element = 0; element < tools.size(); ++element)
    {
        EXPECT_EQ(tools[element], element < change ? 7 : ElementMap::kUnknownTool);
        EXPECT_EQ(turning.at(element), element >= change);
    }
    EXPECT_EQ(map.OperationBoundaries(toolpath.operations).front(), change);

    // The two elements before the change both belong to the arc, so move 3 appears once, and 9999
    // falls back to the last move.
    const std::uint32_t elements[] = {build.moveEnds[0], change - 2, change - 1, 9999};
    EXPECT_EQ(map.MapElementsToMoves(elements), (std::vector<std::uint32_t>{1, 3, 5}));
}

TEST_F(ElementMapTest, ContactsJoinOnlyWhereTheyTouch)
{
    // `first` covers the distances 0 to 0.2 and `second` 0.2 to 0.4, so the halves that meet at
    // 0.2 become one range from 0.1 to 0.3.
    const std::uint32_t first = build.moveEnds[0], second = build.moveEnds[1], lastChord = build.moveEnds[3] - 1;

    const ContactRange joined[] = {{first, 0.5f, 1.0f}, {second, 0.0f, 0.5f}};
    const std::vector<DistanceRange> one = map.ContactsToTimes(joined);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_NEAR(one[0].start, 0.1, 1e-6);
    EXPECT_NEAR(one[0].middle, 0.2, 1e-6);
    EXPECT_NEAR(one[0].end, 0.3, 1e-6);

    const ContactRange apart[] = {{first, 0.0f, 0.5f}, {second, 0.0f, 0.5f}, {lastChord, 0.0f, 1.0f}};
    const std::vector<DistanceRange> three = map.ContactsToTimes(apart);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_NEAR(three[0].middle, 0.05, 1e-6);
    EXPECT_NEAR(three[2].end, 0.8, 1e-6) << "the arc's header is no step of it";
}

} // namespace
} // namespace Ostrel
