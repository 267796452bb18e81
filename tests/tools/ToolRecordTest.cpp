/*
 * Checks what a record keeps of the tool that the host describes. Profiles are brought into one
 * form, running from the tip upwards and out from the axis, and the shape, the cutting part and
 * the point at which the tool is held are derived from the sections. Many host outlines thus lead
 * to the same stored profile, which is what the tables of cases compare. The host's own data has
 * to come through unchanged.
 */
#include "Ostrel/tools/RevolverMounts.h"
#include "tests/tools/ProfileChecks.h"

using namespace Testing;

TEST(ToolRecord, CleansTheHostsProfiles)
{
    const Profile cylinder = Lines({{0, 0}, {5, 0}, {5, 20}, {0, 20}});
    const Profile ball = {Line(0, 0), Arc(3, 3, 0, 3), Line(3, 30), Line(0, 30)};
    const struct
    {
        const char* name;
        Profile host;
        Profile stored;
        ShapeParameters shape;
    } cases[] = {
        {"flat", cylinder, cylinder, {ToolKind::Flat, 5, 20}},
        {"ball", ball, ball, {ToolKind::Ball, 3, 30}},
        {"clockwise", {Line(0, 30), Line(3, 30), Line(3, 3), ClockwiseArc(0, 0, 0, 3)}, ball, {ToolKind::Ball, 3, 30}},
        {"near the axis", Lines({{0.00005, 0}, {5, 0}, {5, 20}, {0.0001, 20}}), cylinder, {ToolKind::Flat, 5, 20}},
        {"redundant points",
         Lines({{0, 0}, {7, 0}, {5, 0}, {5, 0}, {5, 9}, {5, 20}, {0, 20}}),
         cylinder,
         {ToolKind::Flat, 5, 20}},
        {"closed", Lines({{5, 20}, {0, 20}, {0, 0}, {5, 0}, {5, 20}}), cylinder, {ToolKind::Flat, 5, 20}},
        {"closed by its arc",
         {Line(3, 3), Line(3, 30), Line(0, 30), Line(0, 0), Arc(3, 3, 0, 3)},
         ball,
         {ToolKind::Ball, 3, 30}},
        {"sphere", {Line(0, 0), Arc(0, 6, 0, 3)}, {Line(0, 0), Arc(3, 3, 0, 3), Arc(0, 6, 0, 3)}, {ToolKind::Custom}},
        {"long arc",
         {Line(0, 0), Line(2, 0), Arc(2, 6, 6, 3), Line(0, 6)},
         {Line(0, 0), Line(2, 0), Arc(11, 3, 6, 3), Arc(2, 6, 6, 3), Line(0, 6)},
         {ToolKind::Custom}},
    };
    for (const auto& [name, host, stored, shape] : cases)
    {
        SCOPED_TRACE(name);
        HostTool tool = ProfileMill(host);
        ToolRecord record;
        record.SetFromHostTool(tool.Entry());

        ASSERT_EQ(record.sections.size(), 1u);
        EXPECT_TRUE(SameProfile(record.sections[0].segments, stored));
        EXPECT_EQ(record.sections[0].revolveAxis, glm::vec2(0, 1));
        EXPECT_EQ(record.sections[0].revolveOrigin, glm::vec2(0, 0));
        EXPECT_EQ(record.shape, shape);
        EXPECT_TRUE(std::ranges::equal(std::span(tool.Section(0).segments, host.size()), host)) << "host data changed";
    }
}

TEST(ToolRecord, ATinyArcNeverBecomesAFullCircle)
{
    // The arc has radius 100 and ends only 0.08 to 0.3 from where it starts. If rounding put its
    // end before its start, the sweep would come out close to 360 degrees and the arc would be
    // split, giving more than four segments.
    for (float angle = 0.0008f; angle < 0.003f; angle += 0.00001f)
    {
        const float rise = 100 * std::sin(angle);
        const ToolRecord record = RecordOf(
            ProfileMill({Line(0, 0), Line(5, 0), Arc(100 * std::cos(angle) - 95, rise, -95, 0), Line(0, rise)}));
        ASSERT_EQ(record.sections.at(0).segments.size(), 4u) << angle;
    }
}

TEST(ToolRecord, ARectangularInsertStaysAClosedOutline)
{
    // An insert is not revolved, so its outline isn't opened at an axis and the first point is
    // still repeated at the end.
    const ToolRecord record = RecordOf(RectangularInsert(3, 10));
    EXPECT_EQ(record.shape.code, ToolKind::NonRevolved);
    EXPECT_TRUE(SameProfile(record.sections.at(0).segments, Lines({{0, 0}, {3, 0}, {3, 10}, {0, 10}, {0, 0}})));
}

TEST(ToolRecord, DropsSectionsWithoutAreaAndCutsWithTheLowestPart)
{
    // Three points on one line, a single point and a point that is not a number all leave no area,
    // and these are the only cutters. Of the two sections that remain, the shaft starts at 0 and
    // the holder at 5, so the shaft does the cutting.
    HostTool tool = ProfileMill(Lines({{0, 0}, {1, 1}, {2, 2}}))
                        .WithRevolved(ToolPart::Cutter, Lines({{0, 0}}))
                        .WithRevolved(ToolPart::Cutter, Lines({{0, 0}, {NAN, 0}, {5, 5}, {0, 5}}))
                        .WithRevolved(ToolPart::Holder, Lines({{0, 5}, {9, 5}, {9, 9}, {0, 9}}))
                        .WithRevolved(ToolPart::Shaft, Lines({{0, 0}, {2, 0}, {2, 5}, {0, 5}}));
    const ToolRecord record = RecordOf(tool);
    EXPECT_EQ(record.sections.size(), 2u);
    EXPECT_EQ(record.GetPartSection(ToolPart::Cutter).part, ToolPart::Shaft);
    // A part that the tool doesn't have yields an empty section.
    EXPECT_TRUE(record.GetPartSection(ToolPart::Shoulder).segments.empty());
    EXPECT_EQ(RecordOf(HostTool()).shape.code, ToolKind::NonRevolved);
}

TEST(ToolRecord, ASampledBallBecomesABall)
{
    Profile sampled;
    for (int degrees = 0; degrees <= 90; degrees += 3)
        sampled.push_back(
            Line(4 * std::sin(glm::radians(1.0f * degrees)), 4 - 4 * std::cos(glm::radians(1.0f * degrees))));
    sampled.insert(sampled.end(), {Line(4, 40), Line(0, 40)});

    const Profile stored = RecordOf(ProfileMill(sampled)).sections.at(0).segments;
    // 31 sampled points and two for the shank shrink to at most five, with the arc directly after
    // the tip.
    EXPECT_LE(stored.size(), 5u);
    EXPECT_NEAR(glm::distance(ArcCentre(stored.at(1)), {0, 4}), 0, 1e-4);
}

TEST(ToolRecord, IsHeldAtTheFarEndOfItsTopPart)
{
    const auto withHolder = [](Profile outline)
    { return FlatMill(2, 9).WithExtruded(ToolPart::Holder, outline, 0, 5); };
    const struct
    {
        HostTool tool;
        glm::dvec3 alone;
        glm::dvec3 inMount;
        MountType mountType;
    } cases[] = {
        {FlatMill(5, 25), {0, 0, 25}, {0, 0, 25}, MountType::Mill},
        {FlatMill(5, 25).WithHolder(9, 60).WithShank(5, 99).Turning(), {0, 0, 60}, {0, 0, 60}, MountType::TurnShank},
        {withHolder(Lines({{0, 50}, {20, 50}, {20, 80}, {0, 80}})).Turning(),
         {10, 0, 80},
         {20, 0, 80},
         MountType::Other},
        {withHolder(Lines({{50, 0}, {80, 0}, {80, 20}, {50, 20}})), {80, 0, 10}, {80, 0, 20}, MountType::MillFacing},
    };
    // Left as constructed: passing a mount at all is what changes the result.
    const ToolMeshSource mount;
    for (auto [tool, alone, inMount, mountType] : cases)
    {
        ToolRecord record = RecordOf(tool);
        EXPECT_TRUE(Near(record.gaugeOffset, alone));
        record.SetFromHostTool(tool.Entry(), &mount);
        EXPECT_TRUE(Near(record.gaugeOffset, inMount));
        EXPECT_EQ(ClassifyMountType(tool.Entry()), mountType);
    }
}
