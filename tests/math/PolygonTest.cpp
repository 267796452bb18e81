/*
 * Checks the polygon, arc and clipping helpers against areas and points that can be worked out by
 * hand. The plain polygon functions work in float, clipping in double with a number of decimals to
 * round to. Winding matters throughout: counter-clockwise areas are positive, and triangulation
 * takes clockwise outlines.
 */
#include "Quarrix/Source/math/ArcTessellation.h"
#include "Quarrix/Source/math/PolygonClipping.h"
#include "Quarrix/Source/math/TriangulatePolygon.h"

#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

#include <glm/glm.hpp>

using namespace Qrx;
using namespace Qrx::Clipping;

namespace
{

// Counter-clockwise, so its area is positive.
PathD Rectangle(glm::dvec2 min, glm::dvec2 max)
{
    return {min, {max.x, min.y}, max, {min.x, max.y}};
}

TEST(Polygon, MeasuresDoNotDependOnARepeatedFirstPoint)
{
    Polygon2D ell{{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}};
    // The second round has the first point repeated at the end. The shape is a 4 x 1 bar plus a 1
    // x 2 bar, which gives a doubled area of 12 and a centroid of (9, 6) / 6.
    for (int closed = 0; closed < 2; ++closed, ell.push_back(ell.front()))
    {
        EXPECT_EQ(PolygonDoubleArea(ell), 12.0f);
        EXPECT_EQ(PolygonCentroid(ell), glm::vec2(1.5f, 1.0f));
        EXPECT_FALSE(IsClockwise(ell));
        EXPECT_EQ(MakeCounterClockwise({ell.rbegin(), ell.rend()}), ell);
    }
    // Points on one line have no area to divide by.
    EXPECT_EQ(PolygonCentroid(Polygon2D{{1, 1}, {2, 2}, {3, 3}}), glm::vec2(0.0f));
}

TEST(Polygon, CleanUpDropsOnlyWhatIsWithinTheTolerance)
{
    EXPECT_EQ(RemoveDuplicatePoints(Polygon2D{{0, 0}, {0.0005f, 0}, {1, 0}, {1, 1}, {0, 0}}, 0.001f),
              (Polygon2D{{0, 0}, {1, 0}, {1, 1}}));

    const Polygon2D zigzag{{0, 0}, {1, 0.01f}, {2, 0}, {3, 1}, {4, 0}, {7, 0}, {5, 0}};
    // Distance counts from the segment, not from its endless line, so the turning point (7, 0)
    // survives. It lies exactly 2 from the end (5, 0), which a tolerance of 2 still drops.
    EXPECT_EQ(SimplifyPolyline(zigzag, 0.1f), (Polygon2D{{0, 0}, {2, 0}, {3, 1}, {4, 0}, {7, 0}, {5, 0}}));
    EXPECT_EQ(SimplifyPolyline(zigzag, 2.0f), (Polygon2D{{0, 0}, {5, 0}}));
}

TEST(Polygon, EarClippingCoversAConcaveOutlineExactly)
{
    const Polygon2D comb{{0, 0}, {0, 4}, {1, 4}, {1, 1}, {2, 1}, {2, 4},
                         {3, 4}, {3, 1}, {4, 1}, {4, 4}, {5, 4}, {5, 0}};
    const std::vector<glm::vec2> triangles = TriangulatePolygon(comb);
    // An outline of n points gives n - 2 triangles.
    ASSERT_EQ(triangles.size(), 3 * (comb.size() - 2));

    float doubleArea = 0.0f;
    for (size_t i = 0; i < triangles.size(); i += 3)
        doubleArea += std::abs(PolygonDoubleArea(std::span(triangles).subspan(i, 3)));
    // The area is 20 less two gaps of 3, so 28 doubled. Triangles that overlapped or left the
    // outline would add up to more.
    EXPECT_EQ(doubleArea, 28.0f);
    // This square is counter-clockwise.
    EXPECT_TRUE(TriangulatePolygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}).empty());
}

TEST(Arc, IsTessellatedTheShortWayInBothSenses)
{
    const glm::vec2 centre(5, 5), east(7, 5), north(5, 7);
    const Polygon2D left = TessellateArc2D(east, north, centre, 0.5f);
    const Polygon2D right = TessellateArc2D(north, east, centre, 0.5f);
    // The start is left out: a quarter turn in steps of 0.5 gives points at 0.5, 1.0 and 1.5, then
    // the end itself. Index 1 is therefore the angle 1.0.
    ASSERT_EQ(left.size(), 4u);
    ASSERT_EQ(right.size(), 4u);
    EXPECT_LT(glm::distance(left[1], centre + 2.0f * glm::vec2(std::cos(1.0f), std::sin(1.0f))), 1e-6f);
    EXPECT_LT(glm::distance(right[1], centre + 2.0f * glm::vec2(std::sin(1.0f), std::cos(1.0f))), 1e-6f);
    EXPECT_EQ(left.back(), north);
    // The end is 2.1 from the centre and the start 2, so no arc joins them.
    EXPECT_EQ(TessellateArc2D(east, {5, 7.1f}, centre, 0.5f).size(), 1u);

    // A chord may stray 0.1 from a radius of 10, which allows 2 * acos(0.99) = 0.283 per segment;
    // 6.283 / 0.283 = 22.2 rounds up to 23.
    EXPECT_EQ(ArcSegmentCount(10.0, glm::two_pi<double>(), 0.1), 23);
    EXPECT_EQ(ArcSegmentCount(1.0, 3.0, 2.0), 2);
    EXPECT_EQ(ArcSegmentCount(-1.0, 3.0, 0.1), 0);
    // The count this asks for exceeds any integer, and it must not wrap to zero or below.
    EXPECT_GT(ArcSegmentCount(1e30, 1.0, 1e-30), 0);
}

TEST(Arc, PointsLieOnTheCircleAtTheirAnglesFromTheSpoke)
{
    const glm::vec2 centre(5, -3);
    for (const glm::vec2 spoke : {glm::vec2(2, 0), glm::vec2(0.3f, -1.7f), glm::vec2(-40, 25)})
    {
        // The centre plus spoke takes index 0, so the point for k sits at index k.
        Polygon2D points{centre + spoke};
        AppendArcPoints(points, centre, spoke, 7, [](uint32_t k) { return 0.45f * static_cast<float>(k) - 1.5f; });
        ASSERT_EQ(points.size(), 8u);
        const double radius = glm::length(glm::dvec2(spoke));
        const double start = std::atan2(double{spoke.y}, double{spoke.x});
        for (uint32_t k = 1; k <= 7; ++k)
        {
            const double angle = start + 0.45 * k - 1.5;
            const glm::dvec2 exact = glm::dvec2(centre) + radius * glm::dvec2(std::cos(angle), std::sin(angle));
            EXPECT_LT(glm::distance(glm::dvec2(points[k]), exact), 1e-5 * (radius + 5)) << k;
        }
    }

    // Measured from the x axis, the points are those of the circle's polar form, to the bit.
    Polygon2D polar;
    AppendArcPoints(polar, centre, glm::vec2(2.5f, 0), 3,
                    [](uint32_t k) { return 2.0f + 0.7f * static_cast<float>(k); });
    for (uint32_t k = 1; k <= 3; ++k)
    {
        const float angle = 2.0f + 0.7f * static_cast<float>(k);
        EXPECT_EQ(polar[k - 1], centre + 2.5f * glm::vec2(std::cos(angle), std::sin(angle)));
    }
}

TEST(Clipping, BooleansGiveTheClosedFormAreasFarFromTheOrigin)
{
    // The overlap is 1, so the union has 4 + 4.0000001 - 1. Rounding to five decimals loses the
    // last part.
    const PathD a = Rectangle({5000, 0}, {5002, 2}), b = Rectangle({5001, 1}, {5003.00000005, 3});
    EXPECT_NEAR(Area(Union({a, b}, 8)), 7.0000001, 1e-10);
    EXPECT_NEAR(Area(Union({a, b}, 5)), 7.0, 1e-10);
    EXPECT_EQ(Area(Intersect({a}, {b}, 8)), 1.0);

    const PathsD frame = Difference({a}, {Rectangle({5000.5, 0.5}, {5001.5, 1.5})}, 8);
    EXPECT_EQ(frame.size(), 2u);
    // The hole is a path of its own with negative area: 4 - 1.
    EXPECT_EQ(Area(frame), 3.0);
    // The points with NaN and 1e300 are skipped, leaving a triangle of area 2.
    EXPECT_EQ(Area(Union({{{0, 0}, {NAN, 0}, {2, 0}, {1e300, 1}, {0, 2}}}, 5)), 2.0);
}

TEST(Clipping, InflatingGrowsEitherWindingAndKeepsIt)
{
    const PathD square = Rectangle({0, 0}, {4, 4});
    const PathD clockwise(square.rbegin(), square.rend());
    // Corners stay sharp, so growing by 1 gives a full 6 x 6.
    EXPECT_EQ(Area(InflatePaths({square}, 1.0, 5)), 36.0);
    EXPECT_EQ(Area(InflatePaths({clockwise}, 1.0, 5)), -36.0);
    EXPECT_EQ(Area(InflatePaths({clockwise}, -1.0, 5)), -4.0);
    // Shrinking by 3 exceeds the half width of 2, so nothing remains.
    EXPECT_TRUE(InflatePaths({square}, -3.0, 5).empty());
}

TEST(Clipping, TrimmingRemovesCollinearPointsAcrossTheSeam)
{
    // The list starts in the middle of the bottom edge, so points on both sides of the seam have
    // to go. The spike up to (2, 3) and back vanishes as well.
    const PathD padded{{1, 0}, {2, 0}, {2, 0}, {2, 1.001}, {2, 2}, {2, 3}, {2, 2}, {0, 2}, {0, 0}, {0.5, 0}, {1, 0}};
    EXPECT_EQ(TrimCollinear(padded, 2), (PathD{{2, 0}, {2, 2}, {0, 2}, {0, 0}}));
    EXPECT_TRUE(TrimCollinear({{0, 0}, {1, 1}, {3, 3}}, 8).empty());
}

} // namespace
