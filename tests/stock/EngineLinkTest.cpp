/*
 * Checks the data handed to the engine: the colour runs of a toolpath with highlighted ranges laid
 * over them, and the outlines made from the parameters of standard cutters. Both are compared with
 * results worked out by hand.
 */
#include "Ostrel/stock/EngineLink.h"
#include "Ostrel/stock/EngineAdapters.h"
#include "Ostrel/tools/GPUTool.h"
#include "Quarrix/Source/enhance/ToolShape.h"

#include <gtest/gtest.h>

#include <numbers>

namespace Ostrel
{
namespace
{

using Runs = std::vector<QRX_API::ElementColorRun>;
using Ranges = std::vector<ElementRange>;

// A run holds a colour and the element at which it ends, and starts where the run before it ended.
// Highlighting 10 to 20 thus shortens the first run to 10 and lets colour 4 resume at 20.
TEST(EngineColors, HighlightsAreLaidOverTheBaseRuns)
{
    const Runs base{{3, 15}, {4, 40}};
    EXPECT_EQ(MergeColorRuns({}, base, 40), base);
    EXPECT_EQ(MergeColorRuns(Ranges{{10, 20}}, base, 40), (Runs{{3, 10}, {1, 20}, {4, 40}}));
    EXPECT_EQ(MergeColorRuns(Ranges{{0, 2}, {5, 6}, {15, 40}}, base, 40),
              (Runs{{1, 2}, {3, 5}, {1, 6}, {3, 15}, {1, 40}}));
    EXPECT_EQ(MergeColorRuns(Ranges{{45, 50}}, base, 50), (Runs{{3, 15}, {4, 40}, {2, 45}, {1, 50}}))
        << "elements that no run covers are no collision";
}

TEST(EngineAdapters, StandardCuttersHaveAClosedOutlineOfTheirTrueArea)
{
    // Rounding a square corner of radius r removes r² times this. The ball loses two such corners
    // of radius 5 from 10 x 30, leaving about 289.3.
    constexpr float kCornerArea = 1.0f - std::numbers::pi_v<float> / 4.0f;
    const struct
    {
        ToolKind kind;
        float baseRadius, radius, area;
    } cases[] = {{ToolKind::Flat, 0, 5, 300},
                 {ToolKind::Ball, 0, 5, 300 - 2 * 25 * kCornerArea},
                 {ToolKind::BullNose, 3, 2, 300 - 2 * 4 * kCornerArea}};
    for (const auto& [kind, baseRadius, radius, area] : cases)
    {
        // The parameters decide; the section only says that the cutter is revolved.
        ToolSection section;
        section.kind = SectionKind::Revolved;
        section.segments = {LineTo({0, 0}), LineTo({5, 0}), LineTo({5, 30}), LineTo({0, 30})};
        GPUTool tool;
        tool.SetFromToolSection(section, {kind, radius, 30, baseRadius}, PartIndex::Cutter);
        ASSERT_EQ(tool.kind, kind);
        ASSERT_EQ(tool.widestRadius, 5);

        const QRX_API::ToolProfileRecord record = MakeToolProfileRecord(tool);
        const Qrx::Polygon2D outline = SampleProfile(Qrx::Tools::MakeOutlineForm(record).profile);
        EXPECT_EQ(outline.front(), outline.back());
        EXPECT_NEAR(Qrx::PolygonDoubleArea(outline) / 2, area, 0.1);
        // This profile covers one side of the axis only, so its double area is already that of the
        // full section.
        EXPECT_NEAR(Qrx::PolygonDoubleArea(SampleProfile(Qrx::Tools::MakeProfileForm(record).profile)), area, 0.1);
    }
}

} // namespace
} // namespace Ostrel
