/*
 * Turns a round bar with inserts and mills and compares the stock left with the half section that
 * the cut should leave. Each test sets a job on the rig, cuts some or all of its path and measures
 * the extracted surface against a polygon of radius and height. The whole suite runs twice, with
 * the bar's axis in the middle of the grid and away from it.
 */
#include "tests/stock/CutRig.h"

#include <glm/gtc/constants.hpp>

namespace Testing
{
namespace
{

using namespace Ostrel;
using Polygon = std::vector<glm::dvec2>;

constexpr double kTolerance = CutRig::kCell / 32;
constexpr glm::vec2 kAxis(3, -2);

/// A bar of radius 10 from z = -20 to 0, off the origin.
class TurningKernel : public GLTest, public testing::WithParamInterface<bool>
{
protected:
    TurningKernel()
    {
        const glm::vec3 min(kAxis - 10.0f, -20);
        const glm::vec3 max(kAxis + 10.0f, 0);
        const bool symmetric = GetParam();
        // Equal margins keep the grid centred on the bar; unequal ones move the axis off its
        // centre.
        rig.SetGrid(min, max, symmetric ? glm::vec3(1.5f) : glm::vec3(1.31f, 1.57f, 1.13f));
        rig.record.SetCylinderStock({kAxis, -20}, {kAxis, 0}, 10, 0, glm::mat4(1.0f));
    }

    // The radius is measured along +x from the axis and may be negative, which is past the centre.
    // To(7, 5) is the position (10, -2, 5).
    static Element To(float radius, float z, Kind kind = Kind::Cut, glm::vec3 direction = {1, 0, 0})
    {
        return MoveTo({kAxis.x + radius, kAxis.y, z}, kind, direction);
    }

    // In a profile x is the distance from the bar's axis and y is the world's z. The stock is
    // measured as cut so far, so the cutting comes first.
    double ErrorAgainst(const Polygon& profile)
    {
        return rig.Extract().LargestError(
            [&](glm::dvec3 p) {
                return PolygonDistance(profile, {std::hypot(p.x - kAxis.x, p.y - kAxis.y), p.z});
            });
    }

    CutRig rig;
};

/// What a ball end of radius 4 leaves when it drills to z = -9.
Polygon BallHole()
{
    Polygon profile{{0, -20}, {10, -20}, {10, 0}, {4, 0}};
    for (int step = 0; step <= 40; ++step)
    {
        // The ball's centre stops at z = -9 + 4 = -5. The angle runs from the wall at (4, -5) to
        // the tip at (0, -9), and the polygon closes down the axis.
        const double angle = glm::half_pi<double>() * step / 40;
        profile.push_back({4 * std::cos(angle), -5 - 4 * std::sin(angle)});
    }
    return profile;
}

/// What a ring of tube radius 2 about radius 4 leaves with its axis at radius 4, after a plunge to z = -9: its two
/// sides through the lathe plane, one on the axis, make two grooves.
Polygon RingGrooves()
{
    constexpr double kTop = -7;
    Polygon profile{{0, -20}, {10, -20}};
    for (int step = 0; step <= 40; ++step)
    {
        // The tube's far side is at radius 4 + 4 = 8, so this arc runs from (10, -7) through (8,
        // -9) to (6, -7). The near side is at 4 - 4 = 0, where a quarter circle is enough.
        const double angle = glm::pi<double>() * step / 40;
        profile.push_back({8 + 2 * std::cos(angle), kTop - 2 * std::sin(angle)});
    }
    profile.insert(profile.end(), {{6, 0}, {2, 0}});
    for (int step = 0; step <= 20; ++step)
    {
        const double angle = glm::half_pi<double>() * step / 20;
        profile.push_back({2 * std::cos(angle), kTop - 2 * std::sin(angle)});
    }
    return profile;
}

TEST_P(TurningKernel, TurnsTheProfileOfEachOperation)
{
    // Along +x, a tool's y points away from the axis and its x towards -z.
    const HostTool blade = RectangularInsert(-3, 15);
    // Two prongs, with tips at y = 0 and y = 2. Fed to radius 5 they cut to 5 and 7, while the
    // floor of the gap, at 5 + 6 = 11, clears the bar.
    const HostTool fork = Insert({Line(0, 0), Line(1.5f, 0), Line(1.5f, 6), Line(4, 6), Line(4, 2), Line(6, 2),
                                  Line(6, 12), Line(0, 12), Line(0, 0)});
    const glm::vec3 alongZ(0, 0, 1);
    const struct
    {
        const char* name;
        HostTool tool;
        std::vector<Element> path;
        Polygon profile;
    } cases[] = {
        {"step", blade, {To(7, 5), To(7, -12)}, {{0, -20}, {10, -20}, {10, -12}, {7, -12}, {7, 0}, {0, 0}}},
        {"taper", blade, {To(4, 2), To(12, -14)}, {{0, -20}, {10, -20}, {10, -10}, {5, 0}, {0, 0}}},
        {"facing past the centre", blade, {To(12, -2), To(-1, -2)}, {{0, -20}, {10, -20}, {10, -2}, {0, -2}}},
        {"two grooves",
         fork,
         {To(12, -5), To(5, -5)},
         {{0, -20},
          {10, -20},
          {10, -11},
          {7, -11},
          {7, -9},
          {10, -9},
          {10, -6.5},
          {5, -6.5},
          {5, -5},
          {10, -5},
          {10, 0},
          {0, 0}}},
        {"from the far side",
         blade,
         {To(-7, 5, Kind::Cut, {-1, 0, 0}), To(-7, -9, Kind::Cut, {-1, 0, 0})},
         {{0, -20}, {10, -20}, {10, -12}, {7, -12}, {7, 0}, {0, 0}}},
        {"drilling",
         ConeMill(4, 2, 30),
         {To(0, 1, Kind::Cut, alongZ), To(0, -9, Kind::Cut, alongZ)},
         {{0, -20}, {10, -20}, {10, 0}, {4, 0}, {4, -7}, {0, -9}}},
        {"drilling flat",
         FlatMill(4, 30),
         {To(0, 1, Kind::Cut, alongZ), To(0, -9, Kind::Cut, alongZ)},
         {{0, -20}, {10, -20}, {10, 0}, {4, 0}, {4, -9}, {0, -9}}},
        {"drilling with a ball",
         BallMill(4, 30),
         {To(0, 1, Kind::Cut, alongZ), To(0, -9, Kind::Cut, alongZ)},
         BallHole()},
        {"a ring off the axis",
         ProfileMill({Line(4, 0), Arc(6, 2, 4, 2), Arc(4, 4, 4, 2), Arc(2, 2, 4, 2), Arc(4, 0, 4, 2)}),
         {To(4, 3, Kind::Cut, alongZ), To(4, -9, Kind::Cut, alongZ)},
         RingGrooves()},
    };
    for (const auto& [name, tool, path, profile] : cases)
    {
        // A new job starts from the whole bar, as each profile holds its own cut alone. From the
        // far side the blade's width of 3 points towards -z, so a path to z = -9 cuts down to -12.
        rig.SetJob(tool, path, true);
        rig.CutAll();
        EXPECT_LT(ErrorAgainst(profile), kTolerance) << name;
    }
}

TEST_P(TurningKernel, RoundNoseStopsPartWay)
{
    const HostTool button = Insert({Line(0, 0), Arc(0, 8, 0, 4), Arc(0, 0, 0, 4)});
    rig.SetJob(button, {To(6, 10), To(6, -10)}, true);
    // Three quarters of the way from 10 to -10 is z = -5, and the nose's centre is at radius 6 + 4
    // = 10.
    rig.CutTo(1, 0.75f);

    Polygon profile{{0, 0}, {0, -20}, {10, -20}};
    // The extra 0.01 keeps rounding from dropping the last point; a step is about 0.039, so it
    // cannot add one.
    for (double angle = 0; angle < glm::half_pi<double>() + 0.01; angle += glm::half_pi<double>() / 40)
        profile.push_back({10 - 4 * std::sin(angle), -5 - 4 * std::cos(angle)});
    profile.push_back({6, 0});
    EXPECT_LT(ErrorAgainst(profile), kTolerance);
}

TEST_P(TurningKernel, ReportsARapidCutButNotADragBack)
{
    HostTool tool = RectangularInsert(-3, 15).WithHolder(30, 40);
    rig.SetJob(tool,
               {To(7, 5), To(7, -12), To(7, -3, Kind::Rapid), To(12, -3, Kind::Rapid), To(12, -17, Kind::Rapid),
                To(9.7f, -17, Kind::Rapid), To(12, -17, Kind::Rapid)},
               true);
    // Element 2 draws back along the surface just cut and removes nothing. Element 5 plunges to
    // 9.7 in a bar of 10 and is reported, yet its groove, 3 wide, still shows in the stock
    // compared below.
    EXPECT_EQ(rig.RunCollisionCheck().cuts.rapids, std::vector<uint32_t>{5});
    EXPECT_LT(
        ErrorAgainst(
            {{0, -20}, {10, -20}, {10, -17}, {9.7, -17}, {9.7, -14}, {10, -14}, {10, -12}, {7, -12}, {7, 0}, {0, 0}}),
        kTolerance);
}

INSTANTIATE_TEST_SUITE_P(Grid, TurningKernel, testing::Bool(),
                         [](const auto& info) { return info.param ? "Symmetric" : "OffCentre"; });

} // namespace
} // namespace Testing
