// Extruded outlines whose lower edge is cut by V-notches, many inward corners in a row, on a plain move: the exact
// model of what they sweep, judged against the solid that they truly sweep, found by a search over their poses. The
// notches pass over the floor narrower than the poses between two samples of an even search.

#include "tests/support/StockScene.h"
#include "tests/support/SweptCutter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Testing
{
namespace
{

/// The view's length tolerance, which the exact model keeps.
constexpr double kTolerance = 0.02;

constexpr float kWidth = 8.0f, kHeight = 9.0f, kNotchDepth = 0.5f, kThickness = 2.0f;

/// A block with the notches in its lower edge, counter-clockwise from its lower left corner; each notch takes half of
/// its share of the edge.
std::vector<ProfileSegment> NotchedBlock(int notches)
{
    const float share = kWidth / static_cast<float>(notches), half = 0.25f * share;
    std::vector<ProfileSegment> outline{Line(-0.5f * kWidth, 0)};
    for (int k = 0; k < notches; ++k)
    {
        const float middle = -0.5f * kWidth + share * (static_cast<float>(k) + 0.5f);
        outline.insert(outline.end(), {Line(middle - half, 0), Line(middle, kNotchDepth), Line(middle + half, 0)});
    }
    outline.insert(outline.end(), {Line(0.5f * kWidth, 0), Line(0.5f * kWidth, kHeight), Line(-0.5f * kWidth, kHeight),
                                   Line(-0.5f * kWidth, 0)});
    return outline;
}

/// Of notches: the most that every choice of cuts through their inward corners is tried for, one more, and as many as
/// the outline is cut into triangles for.
class NotchedOutline : public testing::TestWithParam<int>
{
};

TEST_P(NotchedOutline, ExactModelLiesOnWhatItSweeps)
{
    const MoveCase move = Line3Axis();
    const std::vector<ProfileSegment> outline = NotchedBlock(GetParam());
    Cutter solid{.revolved = false, .from = -kThickness, .to = kThickness};
    for (const ProfileSegment& corner : std::span(outline).first(outline.size() - 1))
        solid.outline.emplace_back(corner.x, corner.y);

    OSV_Hint(Hint::ToolAxisIsDirection, true);
    StockScene scene;
    OSV_Hint(Hint::ToolAxisIsDirection, false);
    scene.Set(HostTools{HostTool().WithExtruded(ToolPart::Cutter, outline, -kThickness, kThickness)});
    scene.Set(PathOf(move));
    scene.Set(StockOf(move));
    scene.CutTo(1.0);
    const double cell = scene.CellSize();

    const ReturnedMesh model = scene.Refined();
    EXPECT_TRUE(model.IsClosed());
    const Deviations deviations(model, LeftOfStock(solid, false, move.poses), solid);
    EXPECT_GE(deviations.ShareWithin(kTolerance), 0.999) << deviations;
    EXPECT_EQ(deviations.ShareWithin(cell / 2), 1.0) << deviations;
}

INSTANTIATE_TEST_SUITE_P(Host, NotchedOutline, testing::Values(1, 4, 5, 10),
                         [](const auto& info) { return std::to_string(info.param) + "NotchesOnALine"; });

} // namespace
} // namespace Testing
