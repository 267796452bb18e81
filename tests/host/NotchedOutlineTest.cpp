// Extruded outlines whose lower edge is cut by V-notches, many inward corners in a row, on a plain move: the exact
// model of what they sweep, judged against the solid that they truly sweep, found by a search over their poses. The
// notches pass over the floor narrower than the poses between two samples of an even search.

#include "tests/support/SweptCutter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Testing
{
namespace
{

constexpr float kWidth = 8.0f, kHeight = 9.0f, kNotchDepth = 0.5f, kThickness = 2.0f;

/// A block with the notches in its lower edge, counter-clockwise from its lower left corner; each notch takes half of
/// its share of the edge.
CutterCase NotchedBlock(int notches)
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
    return {std::to_string(notches) + "Notches",
            HostTool().WithExtruded(ToolPart::Cutter, outline, -kThickness, kThickness),
            ExtrudedSolid(outline, -kThickness, kThickness)};
}

/// Of notches: the most that every choice of cuts through their inward corners is tried for, one more, and as many as
/// the outline is cut into triangles for.
class NotchedOutline : public testing::TestWithParam<int>
{
};

TEST_P(NotchedOutline, ExactModelLiesOnWhatItSweeps)
{
    SweptCut cut(NotchedBlock(GetParam()), Line3Axis());
    const Deviations model = cut.ModelDeviations();
    EXPECT_GE(model.ShareWithin(kTolerance), 0.999) << model;
    EXPECT_EQ(model.ShareWithin(cut.ModelWithin()), 1.0) << model;
}

INSTANTIATE_TEST_SUITE_P(Host, NotchedOutline, testing::Values(1, 4, 5, 10),
                         [](const auto& info) { return std::to_string(info.param) + "NotchesOnALine"; });

} // namespace
} // namespace Testing
