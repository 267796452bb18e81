/*
 * Checks how tool sections from the host become the compact profiles used for cutting, and how
 * many cells a sweep is expected to touch. PartOf() takes a host tool through ToolRecord to a
 * GPUTool, while other tests call the packing functions directly with a section made by hand. A
 * part that cannot be used comes back invalid, and for some causes an entry is left in a shared
 * error list. Tests that provoke one take the list and destroy it, so that it does not reach the
 * next test.
 */
#include "Ostrel/tools/GPUTool.h"
#include "Ostrel/host/ErrorList.h"
#include "Ostrel/tools/ToolRecord.h"
#include "Ostrel/tools/kernels/SweepEstimates.h"
#include "Quarrix/Source/math/Polygon2D.h"
#include "tests/support/HostTools.h"

#include <gtest/gtest.h>

namespace Testing
{
namespace
{

using namespace Ostrel;

GPUTool PartOf(HostTool tool, ToolPart part = ToolPart::Cutter, bool forceProfile = false)
{
    ToolRecord record;
    record.SetFromHostTool(tool.Entry());
    GPUTool gpuTool;
    gpuTool.SetFromToolRecord(record, part, forceProfile);
    return gpuTool;
}

ToolSection Revolved(Profile profile)
{
    return {.segments = std::move(profile), .kind = SectionKind::Revolved, .ellipticFace = {}};
}

/// A barrel of radius 10 with so many corners on its side.
Profile Barrel(int corners)
{
    // Runs from the axis along an arc of -1 to 1 radian and back to the axis, so there are two
    // points more than corners. The added sin(1) puts the lowest corner at y = 0. At least two
    // corners are needed, since the angle divides by corners - 1.
    Profile profile{Line(0, 0)};
    for (int i = 0; i < corners; ++i)
    {
        const float angle = 2.0f * static_cast<float>(i) / static_cast<float>(corners - 1) - 1.0f;
        profile.push_back(Line(10 * std::cos(angle), 10 * (std::sin(angle) + std::sin(1.0f))));
    }
    profile.push_back(Line(0, profile.back().y));
    return profile;
}

TEST(GPUTool, KindFollowsShapeAndPart)
{
    const std::vector<ProfileSegment> stepped{Line(0, 9),  Line(4, 9),  Line(4, 12),
                                              Line(8, 12), Line(8, 20), Line(0, 20)};
    // It ends where it begins and stays off the axis, which makes it Closed for a cutter.
    const std::vector<ProfileSegment> ring{Line(3, 0), Line(6, 0), Line(6, 9), Line(3, 9), Line(3, 0)};
    EXPECT_EQ(PartOf(FlatMill(5, 30)).kind, ToolKind::Flat);
    EXPECT_EQ(PartOf(FlatMill(5, 30), ToolPart::Cutter, true).kind, ToolKind::Convex);
    // The same shape as a flat mill, listed from the top down: the direction does not change the
    // kind.
    EXPECT_EQ(PartOf(ProfileMill({Line(0, 30), Line(5, 30), Line(5, 0), Line(0, 0)})).kind, ToolKind::Flat);
    EXPECT_EQ(PartOf(BallMill(5, 30)).kind, ToolKind::Ball);
    EXPECT_EQ(PartOf(BullNoseMill(5, 1, 30)).kind, ToolKind::Convex);
    EXPECT_EQ(PartOf(TSlotMill(5, 2, 1, 30)).kind, ToolKind::Custom);
    EXPECT_EQ(PartOf(ProfileMill(ring)).kind, ToolKind::Closed);
    EXPECT_EQ(PartOf(RectangularInsert(3, 4)).kind, ToolKind::NonRevolved);
    EXPECT_EQ(PartOf(FlatMill(2, 9).WithShank(2, 20), ToolPart::Shaft).kind, ToolKind::ConvexPart);
    EXPECT_EQ(PartOf(FlatMill(2, 9).WithRevolved(ToolPart::Holder, stepped), ToolPart::Holder).kind,
              ToolKind::ConcavePart);
    EXPECT_EQ(PartOf(FlatMill(2, 9).WithExtruded(ToolPart::Holder, ring, 0, 1), ToolPart::Holder).kind,
              ToolKind::NonRevolvedPart);
    EXPECT_FALSE(PartOf(FlatMill(2, 9), ToolPart::Holder).valid);
}

TEST(GPUTool, OpenProfileIsMirroredIntoAnOutline)
{
    const GPUTool tool = PartOf(FlatMill(5, 20), ToolPart::Cutter, true);
    // The one side from (5, 0) to (5, 20) is followed by the top, the mirrored side and the
    // bottom, which makes 4 points.
    EXPECT_EQ(tool.profile.sideCount, 1u);
    EXPECT_EQ(tool.profile.pointCount, 4u);
    // Start and end of each segment as x, 0, height: from the axis out to the start, the four
    // sides, and back to the axis.
    const std::vector<float> lines{0,  0, 0,  5,  0, 0, 5,  0, 0, 5, 0, 20, 5, 0, 20, -5, 0, 20,
                                   -5, 0, 20, -5, 0, 0, -5, 0, 0, 5, 0, 0,  5, 0, 0,  0,  0, 0};
    EXPECT_EQ(tool.GetProfileLines(), lines);

    // The ball's sides bulge beyond its points.
    const GPUTool lollipop = PartOf(ProfileMill({Line(0, 0), Arc(3, 9, 0, 5), Line(3, 20), Line(0, 20)}));
    // The arc has its centre at (0, 5) and radius 5, so it reaches x = 5 although its end points
    // stop at 3.
    EXPECT_EQ(lollipop.profileMin, glm::vec2(-5, 0));
    EXPECT_EQ(lollipop.profileMax, glm::vec2(5, 20));
}

TEST(GPUTool, OpenOutlineIsClosedWithoutLosingACorner)
{
    const auto pack = [](glm::vec2 last)
    {
        ToolSection section;
        section.segments = {Line(0, 0), Line(4, 0), Line(4, 4), Line(0, 4), LineTo(last)};
        return GPUTool::MakeToolDataUBO(section, false, {0, 1});
    };
    // An end 0.01 away from the start is moved onto it. (-1, 2) is a corner of its own, so a
    // closing side is added after it.
    EXPECT_EQ(pack({0, 0.01f}).pointCount, 4u);
    EXPECT_EQ(pack({0, 0.01f}).entries[3].end, glm::vec2(0));
    EXPECT_EQ(pack({-1, 2}).pointCount, 5u);
}

TEST(GPUTool, LongProfilesAreHeldAsTheyAreAndHullsStillEnclose)
{
    // The side rises from the barrel's second point; every corner after it is kept.
    const Profile barrel = Barrel(300);
    const GPUTool::ToolDataUBO held = GPUTool::MakeToolDataUBO(Revolved(barrel), true, {0, 1});
    ASSERT_EQ(held.sideCount, 299u);
    // The 299 sides count twice because of the mirroring, and top and bottom add 2. Barrel(520)
    // would come to 2 * 519 + 2 = 1040.
    EXPECT_EQ(held.pointCount, 600u);
    EXPECT_EQ(held.start, EndPoint(barrel[1]));
    for (size_t i = 0; i < held.sideCount; ++i)
        ASSERT_EQ(held.entries[i].end, EndPoint(barrel[i + 2])) << i;

    // What cannot be held is no tool at all, and the host is told.
    EXPECT_EQ(GPUTool::MakeToolDataUBO(Revolved(Barrel(520)), true, {0, 1}).pointCount, 0u);
    GPUTool tooLong;
    tooLong.SetFromToolSection(Revolved(Barrel(520)), {}, PartIndex::Cutter);
    EXPECT_FALSE(tooLong.valid);
    const ErrorArray errors = TakeErrors();
    // Both calls above refuse the barrel, yet there is one entry: packing alone adds none or the
    // count would be 2.
    ASSERT_EQ(errors.count, 1u);
    EXPECT_EQ(errors.items[0].line, 330u);
    DestroyErrors(errors);

    const GPUTool::ConvexToolDataUBO hull = GPUTool::MakeConvexToolDataUBO(Revolved(Barrel(60)), {0, 1});
    ASSERT_EQ(hull.pointCount, 16u);
    glm::vec2 from = hull.start;
    for (const GPUTool::ProfileEntry& entry : hull.entries)
    {
        // The hull runs counter-clockwise, so a corner to the left of an edge, with a positive
        // cross product, is inside. The small negative bound allows for rounding.
        for (const ProfileSegment& corner : Barrel(60))
            EXPECT_GT(Qrx::Cross2D(entry.end - from, EndPoint(corner) - from), -1e-4);
        // Reducing the corners to 16 may push the hull outwards, but by less than 0.1 beyond the
        // barrel's radius of 10.
        EXPECT_LT(entry.end.x, 10.1);
        from = entry.end;
    }
}

TEST(GPUTool, ShanksShrinkAndHoldersGetAClearance)
{
    const HostTool tool = FlatMill(5, 20).WithShank(5, 40).WithHolder(20, 80);
    EXPECT_NEAR(PartOf(tool, ToolPart::Shaft).widestRadius, 4.95, 1e-4);

    const GPUTool holder = PartOf(tool, ToolPart::Holder);
    ASSERT_TRUE(holder.hasVariants);
    // The holder has radius 20 and begins at height 40, where the shank ends. One variant is 0.04
    // wider and the other reaches 0.04 lower; the tool's own radius and offset carry a larger
    // clearance of 0.28.
    EXPECT_NEAR(GPUTool::GetProfileBounds(holder.variantA).max.x, 20.04, 1e-4);
    EXPECT_NEAR(GPUTool::GetProfileBounds(holder.variantB).min.y, 39.96, 1e-4);
    EXPECT_NEAR(holder.widestRadius, 20.28, 1e-4);
    EXPECT_NEAR(holder.offset, 39.72, 1e-4);
}

TEST(GPUTool, OffAxisProfileIsAnError)
{
    HostTool tool = FlatMill(5, 20);
    // Moves the cutter's section off the spindle axis, so it can no longer be revolved from a half
    // profile.
    tool.Section(0).lateralOffset = 0.5;
    EXPECT_FALSE(PartOf(tool).valid);

    const ErrorArray errors = TakeErrors();
    ASSERT_EQ(errors.count, 1u);
    EXPECT_EQ(errors.items[0].line, 280u);
    DestroyErrors(errors);
}

TEST(SweepEstimates, CountTheLinesOfTheSweepsBox)
{
    const glm::uvec3 grid(100);
    const GPUTool mill = PartOf(FlatMill(1.9f, 10));
    // The box spans x 8.1 to 21.9, y 8.1 to 11.9 and z 10 to 20, so 14 by 4 by 10 cells. The count
    // adds up its three faces, one per direction of grid lines: 14 * 4 + 14 * 10 + 4 * 10 = 236.
    EXPECT_EQ(EstimateSweepCells(mill, {10, 10, 10}, {20, 10, 10}, {0, 0, 1}, grid, 1), 236u);
    // A plunge of 20 with a tool 10 high spans 4 by 4 by 30 cells: 16 + 120 + 120 = 256.
    EXPECT_EQ(EstimateSweepCells(mill, {10, 10, 30}, {10, 10, 10}, {0, 0, 1}, grid, 1), 256u);
    EXPECT_EQ(EstimateSweepCells(mill, {10, 10, 110}, {20, 10, 110}, {0, 0, 1}, grid, 1), 0u);
    // The box around this diagonal overlaps the grid near the origin, but the path itself stays
    // outside, so a test of the box alone would not give 0.
    EXPECT_EQ(EstimateSweepCells(mill, {-30, 10, 10}, {10, -30, 10}, {0, 0, 1}, grid, 1), 0u) << "passes the corner";
    EXPECT_EQ(EstimateSweepCells(mill, {NAN, 10, 10}, {20, 10, 10}, {0, 0, 1}, grid, 1), 0u);

    const GPUTool insert = PartOf(RectangularInsert(2, 10));
    const AABB stock{glm::vec3(0), glm::vec3(100)};
    // Along the spindle the insert reaches up from its tip, in z cells 5 to 15, as the engine's contours place it.
    EXPECT_EQ(EstimateTurningSweepCells(insert, {10, 0, 5}, {20, 0, 5}, {0, 0, 1, 1}, grid, 1, stock), 256u * 10);
    EXPECT_EQ(EstimateTurningSweepCells(insert, {10, 0, 5}, {20, 0, 5}, {1, 0, 0, 1}, {100, 28, 100}, 1, stock),
              128u * 2);
    // The move starts at the stock's end, x = 100, and leads away from it.
    EXPECT_EQ(EstimateTurningSweepCells(insert, {100, 0, 5}, {120, 0, 5}, {1, 0, 0, 1}, grid, 1, stock), 0u);
}

} // namespace
} // namespace Testing
