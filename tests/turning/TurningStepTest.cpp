/*
 * Checks turning against shapes whose volume, profile or outline can be worked out by hand. A
 * Program turns (z, x) points into a job that stands at the end of its last move; a TurningState
 * built from a bar's profile takes that job and gives the cut profile or a revolved mesh. Model
 * and Volume reduce the mesh to one number, while other tests compare edge lengths per element or
 * read a mesh back into a profile. Two tests build tool outlines with arcs and need no state.
 */
#include "Quarrix/Source/turning/TurningStep.h"
#include "Quarrix/Source/math/Angles.h"
#include "Quarrix/Source/math/PackedNormal.h"
#include "Quarrix/Source/turning/MeshProfile.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace Qrx
{
namespace
{

using QRX_API::StockModel::Arrays;
using QRX_API::StockModel::kUntouched;
using QRX_API::Toolpath::LinearElement;
using std::numbers::pi;

/// The share of a circle that 64 sectors fill.
constexpr double kSectorShare = 0.998394;

const Polygon2D kSquare = {{0, 0}, {4, 0}, {4, 3}, {0, 3}}; // 4 outwards, 3 along +z
const Polygon2D kBoringBar = {{0, 0}, {0, 3}, {-4, 3}, {-4, 0}};
const Polygon2D kLongBlade = {{0, 0}, {30, 0}, {30, 3}, {0, 3}};
// Two teeth, each 1 wide along z, joined by a back at 8 to 9 outwards. A plunge to x = 17 keeps
// the back at 25, clear of a bar of radius 20.
const Polygon2D kTwinBlade = {{0, 0}, {9, 0}, {9, 5}, {0, 5}, {0, 4}, {8, 4}, {8, 1}, {0, 1}};

/// Feed moves through the points (z, x), the first of which is where the tool appears.
struct Program
{
    // Needs at least one point, since the last element's index is size() - 1, which would wrap
    // round for an empty list.
    Program(const Polygon2D& tool, std::initializer_list<glm::vec2> points, float axisX = 0.0f)
    {
        for (const glm::vec2& point : points)
            elements.push_back({{point.y + axisX, 0, point.x}, {0, 0, 1, 1}, elements.empty() ? 4u : 1u});
        job = {elements, links, {{tool}}, 0b1011, 0b0001, static_cast<uint32_t>(elements.size() - 1), 1.0f};
    }

    std::vector<LinearElement> elements;
    std::vector<Tools::ToolLink> links{{0, 0, true}};
    TurningJob job;
};

TurningProfile Bar(float innerRadius = 0.0f, float axisX = 0.0f)
{
    return MakeCylinderProfile({axisX, 7, 0}, {axisX, 7, -50}, 20, innerRadius);
}

/// A bar with a sealed ring-shaped cavity of radii 5 to 10, from z = -30 to -20.
TurningProfile BarWithCavity()
{
    TurningProfile bar = Bar();
    // Runs clockwise in (z, radius), with a signed area of -50, and has one source entry for each
    // of its four points.
    bar.paths.push_back({{-30, 5}, {-30, 10}, {-20, 10}, {-20, 5}});
    bar.sweepIndices.emplace_back(4, kUntouched);
    return bar;
}

Arrays Model(TurningState& state, const TurningJob& job)
{
    return state.ComputeTurnedStockModel(job, [](uint32_t element) { return glm::vec4(element != kUntouched); });
}

glm::dvec3 Position(const Arrays& model, std::size_t corner)
{
    const auto& vertex = model.vertices[model.indices[corner]];
    return {vertex.x, vertex.y, vertex.z};
}

/// Also checks that every triangle faces the way its vertices' normals do.
double Volume(const Arrays& model)
{
    // Sums signed tetrahedra from the origin. Over a closed mesh the parts outside the body
    // cancel, so a bar at x = 100 gives the same volume as one at 0.
    double volume = 0.0;
    for (std::size_t i = 0; i < model.indices.size(); i += 3)
    {
        const glm::dvec3 a = Position(model, i), b = Position(model, i + 1), c = Position(model, i + 2);
        const glm::dvec3 normal = glm::cross(b - a, c - a);
        // A flat side of a 64-sided ring leans up to 2.8 degrees from the round surface's normal,
        // a cosine of 0.9988, so 0.99 leaves room for smooth normals.
        EXPECT_GT(glm::dot(glm::vec3(glm::normalize(normal)), UnpackNormal(model.vertexData[i].normal)), 0.99f);
        volume += glm::dot(a, normal) / 6.0;
    }
    return volume;
}

TEST(Turning, RemovesTheClosedFormVolume)
{
    constexpr double bar = pi * 400 * 50;
    constexpr double hollow = bar - pi * 75 * 10;
    const struct
    {
        const char* name;
        TurningProfile stock;
        Program program;
        double volume;
        // Counts the profile's paths, not solid bodies: a part-off leaves two outlines, and a
        // sealed cavity is a second path within one body.
        std::size_t pieces = 1;
    } cases[] = {
        {"step", Bar(), {kLongBlade, {{2, 15}, {-30, 15}}}, bar - pi * 175 * 30},
        {"chamfer from outside to outside", Bar(), {kLongBlade, {{2, 13}, {-8, 23}}}, bar - 2 * pi * (55.0 / 3) * 12.5},
        {"facing past the centre", Bar(), {kSquare, {{-2, 22}, {-2, -1}}}, bar - pi * 400 * 2},
        {"groove from behind the axis", Bar(), {kBoringBar, {{-20, -22}, {-20, -17}}}, bar - pi * 111 * 3},
        {"part-off", Bar(), {kSquare, {{-20, 22}, {-20, 0}}}, bar - pi * 400 * 3, 2},
        {"boring a tube", Bar(8), {kBoringBar, {{2, 10}, {-10, 10}}}, bar - pi * 64 * 50 - pi * 36 * 10},
        {"off the origin", Bar(0, 100), {kLongBlade, {{2, 15}, {-30, 15}}, 100}, bar - pi * 175 * 30},
        {"twin grooves", Bar(), {kTwinBlade, {{-20, 22}, {-20, 17}}}, bar - pi * 111 * 2},
        {"twin blade sideways", Bar(), {kTwinBlade, {{2, 17}, {-2, 17}}}, bar - pi * 111 * 2},
        {"step over a cavity", BarWithCavity(), {kLongBlade, {{2, 15}, {-30, 15}}}, hollow - pi * 175 * 30, 2},
        // The groove, radii 8 to 20 over 3, opens the cavity; 2 of its length at radii 8 to 10 were empty already.
        {"groove into a cavity", BarWithCavity(), {kSquare, {{-22, 22}, {-22, 8}}}, hollow - pi * (336 * 3 - 72), 1},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        TurningState state(test.stock);
        const Arrays model = Model(state, test.program.job);
        EXPECT_NEAR(Volume(model), kSectorShare * test.volume, 2e-5 * test.volume);
        EXPECT_EQ(state.GetCurrentProfile(test.program.job).paths.size(), test.pieces);
        for (const auto& vertex : model.vertices)
            ASSERT_LE(glm::distance(glm::vec3(vertex.x, vertex.y, 0), test.stock.axis), 20.001f);
    }
}

TEST(Turning, SteppingJumpingAndRewindingAgreeOnShapeAndSources)
{
    Program program(kLongBlade, {{-1, 22}, {-1, 0}, {2, 12.3f}, {-17.7f, 14.9f}, {-33.1f, 14.9f}, {-33.1f, 25}});
    TurningState jumping(Bar());
    const TurningProfile expected = jumping.GetCurrentProfile(program.job);

    TurningState stepping(Bar());
    // Takes the state to the end of the program first, so that the loop begins with a rewind to
    // element 1.
    stepping.GetCurrentProfile(program.job);
    for (program.job.element = 1; program.job.element < program.elements.size(); ++program.job.element)
    {
        for (int step = 1; step <= 7; ++step)
        {
            program.job.fraction = static_cast<float>(step) / 7;
            stepping.GetCurrentProfile(program.job);
        }
    }

    // The length of profile that each element has left.
    const auto lengths = [](const TurningProfile& profile)
    {
        // Source k belongs to the edge from point k to the next, and the last edge closes the
        // path. Whole hundredths let the maps be compared exactly.
        std::map<uint32_t, int> hundredths;
        const Clipping::PathD& path = profile.paths.at(0);
        for (std::size_t k = 0; k < path.size(); ++k)
            hundredths[profile.sweepIndices[0][k]] +=
                std::lround(100 * glm::distance(path[k], path[(k + 1) % path.size()]));
        return hundredths;
    };
    EXPECT_EQ(lengths(stepping.GetCurrentProfile(program.job)), lengths(expected));
    // Element 3 climbs 2.6 over 19.7 and crosses the face at z = -1 at x = 12.70, which is the
    // height that element 1 keeps. Element 4 owns 15.4 of diameter and the 5.1 of shoulder, which
    // the retract in element 5 does not take over. Untouched are 16.9 of diameter, 20 of back face
    // and 49 of axis.
    EXPECT_EQ(lengths(expected),
              (std::map<uint32_t, int>{{1, 1270}, {3, 1684}, {4, 1540 + 510}, {kUntouched, 1690 + 2000 + 4900}}));
}

TEST(Turning, ARapidAlongTheSurfaceDoesNotClaimIt)
{
    Program program(kLongBlade, {{2, 15}, {-30, 15}, {2, 15}});
    // Element 2 retraces the cut backwards; with code 0 it must leave the surface to element 1.
    program.elements[2].code = 0;
    TurningState state(Bar());
    for (const auto& vertex : Model(state, program.job).vertexData)
        ASSERT_NE(vertex.element, 2u);

    const TurnedMaterialLookup lookup = state.GetTurnedmaterialProfile(program.job);
    EXPECT_EQ(lookup.minAxial, -52.0f);
    EXPECT_EQ(lookup.partitionEnds[100] - lookup.partitionEnds[99], 2); // The axis and the turned diameter.
}

TEST(Turning, ConcaveArcsOfAToolRunTheShorterWay)
{
    const float none = NAN;
    const Polygon2D outline =
        MakeToolOutline({0, 0}, std::array<glm::vec4, 3>{{{2, 0, none, none}, {0, 2, 2, 2}, {0, 0, none, none}}});
    // The short quarter about (2, 2) takes a quarter disc of area pi from the 2 by 2 square; the
    // long way round would enclose 4 + 3 * pi.
    EXPECT_NEAR(PolygonDoubleArea(outline) / 2, 4 - pi, 0.01);
}

TEST(Turning, AToolArcKeepsItsOutlineInsideTheArc)
{
    // Of m = trunc(sweep / 5 degrees) equal chords, the last two are one, so that the outline stays convex.
    const float none = NAN;
    // 92 degrees give m = 18, thus 17 chords with 16 points between them; 14 degrees give m = 2,
    // one chord and no point.
    for (const auto& [degrees, innerPoints] : {std::pair{92.0f, 16u}, {45.0f, 7u}, {14.0f, 0u}})
    {
        const float sweep = glm::radians(degrees);
        const glm::vec2 centre(1, 1), end = centre + 3.0f * glm::vec2(std::cos(sweep), std::sin(sweep));
        const Polygon2D outline =
            MakeToolOutline({4, 1}, std::array<glm::vec4, 2>{{{end, centre}, {centre, none, none}}});
        ASSERT_EQ(outline.size(), innerPoints + 3) << degrees;
        for (std::size_t k = 1; k <= innerPoints; ++k)
            EXPECT_NEAR(glm::distance(outline[k], centre), 3.0f, 1e-5f) << degrees;
        if (innerPoints > 0)
        {
            EXPECT_GT(Cross2D(outline[innerPoints] - centre, end - centre), 0.0f); // Short of the end.
        }
    }
}

TEST(Turning, ARevolvedMeshGivesItsProfileBackWhereverItStands)
{
    for (const float bore : {0.0f, 5.0f})
    {
        const Program program(kLongBlade, {{2, 13}, {-8, 16}, {-30, 16}});
        TurningState state(Bar(bore));
        const Arrays model = Model(state, program.job);
        const QRX_API::MeshView mesh{model.vertices, model.indices};

        const auto profile = GetMeshTurningProfile(mesh, glm::translate(glm::mat4(1.0f), {50, -7, 3}));
        ASSERT_TRUE(profile);
        EXPECT_LT(glm::distance(profile->axis, {50, 0, 0}), 0.001f);
        // The shift of 3 along z leaves an area as it is, so the two can be compared without
        // moving either profile.
        EXPECT_NEAR(Clipping::Area(profile->paths), Clipping::Area(state.GetCurrentProfile(program.job).paths), 0.01);
        EXPECT_FALSE(MeshFormsTurningProfile(mesh, glm::rotate(glm::mat4(1.0f), 1.0f, {1, 0, 0})));
    }
}

} // namespace
} // namespace Qrx
