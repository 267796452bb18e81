/*
 * Checks the geometry done on tool profiles: simplification, arcs that interact, convexity and
 * hulls, offsets, and envelopes along the axis. Small outlines are paired with results that can be
 * worked out by hand, and random outlines are held against an independent measure of the envelope.
 * Edits go through a helper that works on its own copy, so an outline can serve several checks.
 */
#include "Ostrel/tools/profile/SimplifyProfile.h"
#include "Quarrix/Source/math/Polygon2D.h"
#include "tests/tools/ProfileChecks.h"

#include <numbers>
#include <random>

using namespace Testing;

namespace
{

const Profile kCylinder = Lines({{0, 0}, {2, 0}, {2, 5}, {0, 5}});

/// Points on the circle of radius 5 about (0, 5), from the origin on.
Profile SampledArc(float sweepDegrees, int chords)
{
    // Gives chords + 1 points, as both ends are included: 90 degrees in 7 chords makes 8 points.
    Profile profile;
    for (int i = 0; i <= chords; ++i)
    {
        const float angle = glm::radians(sweepDegrees) * i / chords;
        profile.push_back(Line(5 * std::sin(angle), 5 - 5 * std::cos(angle)));
    }
    return profile;
}

// Runs the edit on a revolved section made from a copy of the profile. An edit that needs another
// section kind can't go through here.
template <typename Edit>
Profile Edited(Profile profile, Edit edit)
{
    ToolSection section = Section(std::move(profile));
    edit(section);
    return section.segments;
}

} // namespace

TEST(ProfileSimplification, FitsArcsOnlyWhenAskedAndOnlyNarrowOnes)
{
    EXPECT_TRUE(SameProfile(SimplifyProfileSegments(SampledArc(90, 7), 0.05, true), {Line(0, 0), Arc(5, 5, 0, 5)}));
    // Each chord spans 12.9 degrees. Dropping one point would leave a chord over 25.7 degrees that
    // misses it by 5 * (1 - cos 12.9) = 0.125, more than 0.05, so without arcs each point is
    // needed.
    EXPECT_TRUE(SameProfile(SimplifyProfileSegments(SampledArc(90, 7), 0.05, false), SampledArc(90, 7)));
    EXPECT_EQ(SimplifyProfileSegments(SampledArc(130, 40), 0.05, true).size(), 3u);
}

TEST(ProfileSimplification, StaysWithinItsTolerance)
{
    Profile wave;
    for (int i = 0; i <= 3000; ++i)
        wave.push_back(Line(5 + std::sin(i * 0.01f), i * 0.01f));
    const Profile simple = SimplifyProfileSegments(wave, 0.01, false);

    EXPECT_LT(simple.size(), 150u);
    for (const ProfileSegment& point : wave)
    {
        float nearest = INFINITY;
        for (size_t i = 1; i < simple.size(); ++i)
            nearest = std::min(
                nearest, Qrx::PointSegmentDistance2D(EndPoint(point), EndPoint(simple[i - 1]), EndPoint(simple[i])));
        ASSERT_LE(nearest, 0.01f);
    }
}

TEST(ProfileSimplification, KeepsBulgesOnEitherSideAndNeverCollapsesOntoTheAxis)
{
    // The three end points all lie on x = 5, so by them alone the arc would look redundant. Its
    // radius is about 3.61 and its centre is 3 from that line, so it strays at least 0.6 from it,
    // well over the tolerance of 0.1.
    for (const float centre : {2.0f, 8.0f})
    {
        const Profile bead = {Line(5, 0), Arc(5, 4, centre, 2), Line(5, 10)};
        EXPECT_TRUE(SameProfile(SimplifyProfileSegments(bead, 0.1, false), bead));
    }
    // The middle point is 0.01 from the axis, far within the tolerance of 1, but without it the
    // profile would enclose nothing.
    EXPECT_EQ(SimplifyProfileSegments(Lines({{0, 0}, {0.01, 5}, {0, 10}}), 1.0, false).size(), 3u);
}

TEST(ProfileGeometry, TessellatesOnlyArcsThatInteract)
{
    const Profile rounded = {Line(1, 0), Line(9, 0), Arc(10, 1, 9, 1), Line(10, 6),
                             Line(0, 6), Line(0, 1), Arc(1, 0, 1, 1)};
    // The arc's centre lies below the edge, so the arc rises into the solid by sqrt(2) - 1 = 0.41.
    const Profile notched = {Line(0, 0), Line(4, 0), Arc(6, 0, 5, -1), Line(10, 0), Line(10, 6), Line(0, 0)};
    const Profile thin = {Line(0, 0), Line(10, 0), Arc(10, 2, 8, 1), Line(0, 2), Line(0, 0)};
    const auto interacting = [](const Profile& p) { return Section(p, SectionKind::Extruded).FindInteractingArcs(); };

    EXPECT_TRUE(interacting(rounded).empty());
    EXPECT_EQ(interacting(notched), std::vector{2u});
    EXPECT_EQ(interacting(thin), std::vector{2u});
    EXPECT_TRUE(Section(notched).FindInteractingArcs().empty());

    ToolSection section = Section(notched, SectionKind::Extruded);
    section.TessellateInteractingArcs();
    // One arc becomes four lines, which adds three segments. Segment 3 ends the second chord,
    // halfway round, and must lie on the circle rather than on the line between the arc's ends.
    ASSERT_EQ(section.segments.size(), notched.size() + 3); // 90 degrees in four chords
    EXPECT_NEAR(glm::distance(EndPoint(section.segments[3]), {5, -1}), std::numbers::sqrt2, 1e-5);
}

TEST(ProfileGeometry, JudgesConvexity)
{
    // In the arc that flares from a cone, (0, 0), (1, 1) and (3, 3) lie on one line, so only the
    // arc's direction shows the hollow: it leaves (1, 1) level, while the cone arrives at 45
    // degrees.
    const struct
    {
        const char* name;
        Profile profile;
        bool convex;
    } cases[] = {
        {"cylinder", kCylinder, true},
        {"cone", Lines({{0, 0}, {3, 2}, {3, 9}, {0, 9}}), true},
        {"bull-nose", {Line(0, 0), Line(4, 0), Arc(5, 1, 4, 1), Line(5, 9), Line(0, 9)}, true},
        {"sphere", {Line(0, 0), Arc(3, 3, 0, 3), Arc(0, 6, 0, 3)}, true},
        {"flared", Lines({{0, 0}, {2, 5}, {6, 6}, {0, 6}}), false},
        {"corner rounder", {Line(0, 0), Arc(3, 3, 3, 0), Line(0, 3)}, false},
        {"arc that flares from a cone", {Line(0, 0), Line(1, 1), Arc(3, 3, 1, 3), Line(3, 9), Line(0, 9)}, false},
        {"dimpled", Lines({{0, 1}, {5, 0}, {5, 9}, {0, 9}}), false},
        {"necked", Lines({{0, 0}, {5, 0}, {5, 2}, {2, 2}, {2, 9}, {0, 9}}), false},
        {"empty", {}, false},
    };
    for (const auto& [name, profile, convex] : cases)
        EXPECT_EQ(Section(profile).IsConvex(), convex) << name;
}

TEST(ProfileGeometry, HullEndsWhenTheFirstPointLiesInsideAnEdge)
{
    // The outline starts at (0, 40), inside the axis edge from (0, 0) to (0, 70) and so at no
    // corner of the hull. A walk that waited to meet its start again would not end.
    const Profile holderFirst = Lines({{0, 40}, {15, 40}, {15, 70}, {0, 70}, {0, 0}, {2, 0}, {5, 0}, {5, 40}, {0, 40}});
    EXPECT_TRUE(
        SameProfile(Section(holderFirst).GetConvexHull(), Lines({{0, 0}, {5, 0}, {15, 40}, {15, 70}, {0, 70}})));
    EXPECT_TRUE(SameProfile(Section(Lines({{1, 1}, {0, 0}, {2, 2}})).GetConvexHull(), Lines({{0, 0}, {2, 2}})));
}

TEST(ProfileOffset, MovesARevolvedProfileButNotItsAxis)
{
    const auto offset = [](const Profile& p, double d)
    { return Edited(p, [&](ToolSection& s) { s.Offset(d, 0.01); }); };
    // A positive distance shrinks and a negative one grows. At 0.5 the radius goes from 2 to 1.5
    // and the heights from 0 and 5 to 0.5 and 4.5, while points on the axis keep x = 0. At 2.1,
    // more than the radius, nothing is left.
    EXPECT_TRUE(SameProfile(offset(kCylinder, 0.5), Lines({{0, 0.5}, {1.5, 0.5}, {1.5, 4.5}, {0, 4.5}})));
    EXPECT_TRUE(SameProfile(offset(kCylinder, -0.5), Lines({{0, -0.5}, {2.5, -0.5}, {2.5, 5.5}, {0, 5.5}})));
    EXPECT_TRUE(offset(kCylinder, 2.1).empty());

    // Both ends of this profile lie on y = 0, so here that line is the one that must stay put.
    const Profile alongX = Lines({{0, 0}, {0, -2}, {5, -2}, {5, 0}});
    EXPECT_TRUE(SameProfile(offset(alongX, 0.5), Lines({{0.5, 0}, {0.5, -1.5}, {4.5, -1.5}, {4.5, 0}})));

    // The neck of radius 0.2 vanishes under an offset of 1. The discs that are left, at heights 1
    // to 2 and 7 to 8, remain one profile, joined by a stretch along the axis.
    const Profile dumbbell = Lines({{0, 0}, {3, 0}, {3, 3}, {0.2, 3}, {0.2, 6}, {3, 6}, {3, 9}, {0, 9}});
    EXPECT_TRUE(
        SameProfile(offset(dumbbell, 1), Lines({{0, 1}, {2, 1}, {2, 2}, {0, 2}, {0, 7}, {2, 7}, {2, 8}, {0, 8}})));

    const Profile ball = {Line(0, 0), Arc(3, 3, 0, 3), Line(3, 9), Line(0, 9)};
    EXPECT_EQ(offset(ball, 0), ball);
}

TEST(ProfileOffset, KeepsALoopClosed)
{
    for (const SectionKind kind : {SectionKind::Extruded, SectionKind::Revolved})
    {
        // The square of side 4 shrinks to side 2, whose doubled area is 8. Its left side is not on
        // the axis, so it moves from 2 to 3 in the revolved section too.
        ToolSection loop = Section(Lines({{2, 0}, {6, 0}, {6, 4}, {2, 4}, {2, 0}}), kind);
        loop.Offset(1, 0.01);
        EXPECT_TRUE(loop.IsClosed());
        EXPECT_FLOAT_EQ(Qrx::PolygonDoubleArea(loop.GetPositions()), 8);
        EXPECT_EQ(Qrx::PolygonCentroid(loop.GetPositions()), glm::vec2(4, 2));
    }
}

TEST(ProfileEnvelope, FillsThePocketUnderAnOverhangAndKeepsArcs)
{
    const auto envelope = [](ToolSection& s)
    {
        s.BuildEnvelope({0, 1}, 0);
        s.RemoveCollinearPoints();
    };
    // The cap hangs down to height 1 around a stem of radius 1. From that height on, the outline
    // has to jump to radius 5, which fills the pocket between the two.
    const Profile mushroom = {Line(0, 0), Line(1, 0), Line(1, 3),      Line(4, 3), Line(4, 1),
                              Line(5, 1), Line(5, 5), Arc(3, 7, 3, 5), Line(0, 7)};
    EXPECT_TRUE(SameProfile(Edited(mushroom, envelope),
                            {Line(0, 0), Line(1, 0), Line(1, 1), Line(5, 1), Line(5, 5), Arc(3, 7, 3, 5), Line(0, 7)}));

    const Profile necked = Lines({{0, 0}, {2, 0}, {2, 2}, {1, 2}, {1, 3}, {3, 3}, {3, 5}, {0, 5}});
    EXPECT_EQ(Edited(necked, envelope), necked);
}

TEST(ProfileEnvelope, IsTheOutermostPointAtEveryHeight)
{
    // The largest radius at which the profile passes a height.
    const auto reach = [](const Profile& profile, float y)
    {
        float radius = 0;
        for (size_t i = 1; i < profile.size(); ++i)
        {
            const ProfileSegment &a = profile[i - 1], &b = profile[i];
            // Takes an edge only when its ends lie on different sides of the height, so level
            // edges are skipped and the division is never by zero.
            if ((a.y < y) != (b.y < y))
                radius = std::max(radius, std::lerp(a.x, b.x, (y - a.y) / (b.y - a.y)));
        }
        return radius;
    };

    // Walks on a grid, whose regions often share just an edge.
    std::mt19937 random(1);
    // Each step goes to a new height, upright on odd walks and possibly slanted on even ones, and
    // then level to a new radius. The fixed seed lets a failing walk be repeated by its number.
    for (int walk = 0; walk < 500; ++walk)
    {
        Profile profile = {Line(0, 0), Line(1 + random() % 5, 0)};
        for (int step = 0; step < 6; ++step)
        {
            profile.push_back(Line(walk % 2 ? profile.back().x : 1 + random() % 5, random() % 9));
            profile.push_back(Line(1 + random() % 5, profile.back().y));
        }
        profile.insert(profile.end(), {Line(profile.back().x, 9), Line(0, 9)});

        const Profile envelope = Edited(profile, [](ToolSection& s) { s.BuildEnvelope({0, 1}, 0); });
        ASSERT_TRUE(std::ranges::is_sorted(envelope, {}, &ProfileSegment::y)) << walk;
        // Samples halfway between the grid heights, where no point lies and no level edge makes
        // the radius jump.
        for (float y = 0.5f; y < 9; ++y)
            ASSERT_NEAR(reach(envelope, y), reach(profile, y), 1e-4) << walk;
    }
}

TEST(ProfileEnvelope, TrimmingFlattensADimpleButLeavesUndercuts)
{
    const auto trim = [](ToolSection& s) { s.TrimToAxialExtent(); };
    // The middle of the face is at height 1 and its rim at 0, so the face is filled to a flat one
    // at 0 and the inner arc goes with it.
    const Profile dished = {Line(0, 1), Line(3, 1), Arc(4, 0, 4, 1), Arc(5, 1, 4, 1), Line(5, 20), Line(0, 20)};
    EXPECT_TRUE(SameProfile(Edited(dished, trim), {Line(0, 0), Line(4, 0), Arc(5, 1, 4, 1), Line(5, 20), Line(0, 20)}));

    const Profile undercut = Lines({{0, 0}, {1, 0}, {1, 3}, {4, 3}, {4, 1}, {5, 1}, {5, 20}, {0, 20}});
    EXPECT_EQ(Edited(undercut, trim), undercut);
}

TEST(ProfileEnvelope, SharpensSmallFilletsAwayFromTheTip)
{
    const auto sharpen = [](ToolSection& s)
    {
        s.SharpenSmallFillets();
        s.RemoveCollinearPoints();
    };
    // Both fillets have radius 0.25, but only the one on the step at height 1 becomes a corner, at
    // (6, 1). The repeated (3, 1) there is an edge without length, which must not get in the way.
    const Profile atTip = {Line(0, 0), Line(5.75, 0), Arc(6, 0.25, 5.75, 0.25), Line(6, 20), Line(0, 20)};
    EXPECT_EQ(Edited(atTip, sharpen), atTip);

    const Profile onStep = {Line(0, 0),  Line(3, 0), Line(3, 1), Line(3, 1), Line(5.75, 1), Arc(6, 1.25, 5.75, 1.25),
                            Line(6, 20), Line(0, 20)};
    EXPECT_TRUE(SameProfile(Edited(onStep, sharpen), Lines({{0, 0}, {3, 0}, {3, 1}, {6, 1}, {6, 20}, {0, 20}})));
}

TEST(ProfileEnvelope, DilationGrowsAlongTheAxisOnly)
{
    const auto dilate = [](ToolSection& s)
    {
        s.DilateAlongAxis(0.5);
        s.RemoveCollinearPoints();
    };
    EXPECT_TRUE(SameProfile(Edited(kCylinder, dilate), Lines({{0, -0.5}, {2, -0.5}, {2, 5.5}, {0, 5.5}})));

    // The groove is 0.5 wide and each of its walls advances by 0.5, so it closes.
    const Profile grooved = Lines({{0, 0}, {3, 0}, {3, 2}, {1, 2}, {1, 2.5}, {3, 2.5}, {3, 5}, {0, 5}});
    EXPECT_TRUE(SameProfile(Edited(grooved, dilate), Lines({{0, -0.5}, {3, -0.5}, {3, 5.5}, {0, 5.5}})));
}
