/*
 * Checks the machine model by poses that can be worked out independently: the tool seen from the
 * table, its axis values and the frames of turret slots. Machines are put together from a head
 * chain and a table chain, in which each axis carries those after it. A typical test poses a
 * machine by a tool position and compares the product of the inverse table transform and the tool
 * transform with the point that was asked for. Several then pose a copy from axis values and
 * require the same result, since both ways are meant to agree.
 */
#include "Ostrel/kinematics/Kinematics.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <random>

namespace Ostrel
{
namespace
{

using enum AxisLetterCode;

MachineAxis Axis(AxisTypeCode type, AxisLetterCode letter, glm::dvec3 direction, glm::dvec3 centre = {})
{
    MachineAxis axis;
    axis.type = type;
    axis.letter = letter;
    // A zero direction stays as it is, because normalizing it would divide by zero; one test
    // relies on such axes.
    axis.direction = direction == glm::dvec3(0.0) ? direction : glm::normalize(direction);
    axis.centre = centre;
    return axis;
}

MachineAxis Linear(AxisLetterCode letter, glm::dvec3 direction)
{
    return Axis(AxisTypeCode::Linear, letter, direction);
}

MachineAxis Rotary(AxisLetterCode letter, glm::dvec3 direction, glm::dvec3 centre = {})
{
    return Axis(AxisTypeCode::Rotation, letter, direction, centre);
}

MachineAxis Turret(glm::dvec3 centre)
{
    MachineAxis turret = Axis(AxisTypeCode::Turret, T, {0, 0, 1}, centre);
    // The slots lie 50 from the axis in uneven steps, at 0, 90 and about 233 degrees, so a sign
    // error in indexing cannot cancel out by symmetry.
    turret.slots = {
        {1, centre + glm::dvec3(50, 0, 5)}, {2, centre + glm::dvec3(0, 50, 5)}, {3, centre + glm::dvec3(-30, -40, 5)}};
    return turret;
}

// The carried axes go to the end of the chain, next to the tool, and so move with X, Y and Z.
AxisChain Xyz(const AxisChain& carried = {})
{
    AxisChain chain = {Linear(X, {1, 0, 0}), Linear(Y, {0, 1, 0}), Linear(Z, {0, 0, 1})};
    chain.insert(chain.end(), carried.begin(), carried.end());
    return chain;
}

Kinematics Built(const AxisChain& head, const AxisChain& table)
{
    Kinematics kinematics;
    kinematics.Build(head, table, glm::vec3(0.0f));
    // Comes after Build, as the tests take the rotary transform from the finished machine.
    kinematics.ConfigureRotaryTransform(false);
    return kinematics;
}

// Sums the distances between matching columns, so a small result bounds each column. 3x3 matrices
// are extended in the same way on both sides, and the added column cancels out.
double Difference(const glm::dmat4& a, const glm::dmat4& b)
{
    double sum = 0.0;
    for (int column = 0; column < 4; ++column)
        sum += glm::distance(a[column], b[column]);
    return sum;
}

struct Layout
{
    const char* name;
    AxisChain head;
    AxisChain table;
};

// Linear table axes point along the negative direction, since the table has to go to -x for the
// tool to reach +x on the workpiece. The oblique axes are there to fail code that takes axes to be
// perpendicular or parallel to the coordinate axes.
const Layout kLayouts[] = {
    {"empty", {}, {}},
    {"XYZ head", Xyz(), {}},
    {"XY table", {Linear(Z, {0, 0, 1})}, {Linear(X, {-1, 0, 0}), Linear(Y, {0, -1, 0})}},
    {"trunnion", Xyz(), {Rotary(A, {-1, 0, 0}, {0, 20, -40}), Rotary(C, {0, 0, -1}, {5, 0, 0})}},
    {"trunnion on a moving table",
     {Linear(Z, {0, 0, 1})},
     {Linear(Y, {0, -1, 0}), Linear(X, {-1, 0, 0}), Rotary(B, {0, -1, 0}, {0, 0, 30}), Rotary(C, {0, 0, -1})}},
    {"fork head", Xyz({Rotary(C, {0, 0, 1}), Rotary(B, {0, 1, 1}, {0, 0, 150})}), {}},
    {"head and table", Xyz({Rotary(B, {0, 1, 0}, {0, 0, 90})}), {Rotary(C, {0, 0, -1})}},
    {"skewed", {Linear(Z, {0, 0.2, 1}), Linear(X, {1, 0, 0}), Linear(Y, {1, 1, 0})}, {}},
    {"horizontal spindle", Xyz({Axis(AxisTypeCode::Spindle, S, {1, 0, 0}, {10, 20, 30})}), {Rotary(A, {-1, 0, 0})}},
};

TEST(Kinematics, EveryLayoutPutsTheTipOnThePointAndTurnsTheToolAsTheCutDoes)
{
    // The fixed seed makes a failure repeatable.
    std::mt19937 random(7);
    const auto vector = [&random](double size)
    {
        std::uniform_real_distribution<double> any(-size, size);
        // Braces evaluate the three calls from left to right; with parentheses their order would
        // be up to the compiler, and the points could differ between builds.
        return glm::dvec3{any(random), any(random), any(random)};
    };

    for (const Layout& layout : kLayouts)
    {
        SCOPED_TRACE(layout.name);
        Kinematics kinematics = Built(layout.head, layout.table);
        // The mount is filed under tool number 4, the number that the points below carry. Its
        // offsets must not show in the tip's position.
        kinematics.SetToolMountTransforms({{4, {{1, 2, -120}, glm::translate(glm::dmat4(1.0), {0, 3, -8})}}});
        RotaryTransform rotary = kinematics.GetRotaryTransform();

        for (int i = 0; i < 20; ++i)
        {
            const ToolPosition point{.position = vector(500.0),
                                     .orientation = vector(3.0),
                                     .toolFrame = RotationAbout(vector(1.0), 0.3),
                                     .toolNumber = 4};
            kinematics.SetToolPosition(point);
            // The tool as seen from the workpiece. How the machine shares the motion between head
            // and table drops out, so one expectation fits all layouts.
            const glm::dmat4 onWorkpiece = glm::inverse(kinematics.TableTransform()) * kinematics.ToolTransform();
            EXPECT_LT(glm::distance(glm::dvec3(onWorkpiece[3]), point.position), 1e-6);

            const glm::dmat3 forCut = glm::dmat3(rotary.GetMatrix(point.orientation)) * point.toolFrame;
            EXPECT_LT(Difference(glm::dmat3(onWorkpiece), forCut), 1e-6);

            // Only the layout without axes is left out: it has no axis values that could bring the
            // tool to the point.
            if (layout.head.empty())
                continue;
            Kinematics byValues = kinematics;
            // Clears the pose that came with the copy; otherwise the comparison would pass even if
            // the next call did nothing.
            byValues.SetAxisValues({}, glm::dmat3(1.0));
            // Axis values do not hold the tool's frame, so it is handed over separately.
            byValues.SetAxisValues(kinematics.GetMachinePosition(point), point.toolFrame);
            EXPECT_LT(Difference(byValues.ToolTransform(), kinematics.ToolTransform()), 1e-6);
        }
    }
}

TEST(Kinematics, AxisValuesAreThoseOfTheControl)
{
    Kinematics table = Built({Linear(Z, {0, 0, 1})}, {Linear(X, {-1, 0, 0}), Linear(Y, {0, -1, 0})});
    table.SetToolPosition({.position = {10, 20, 30}});
    EXPECT_EQ(glm::dvec3(table.AxisValues()[X], table.AxisValues()[Y], table.AxisValues()[Z]), glm::dvec3(10, 20, 30));
    // The control shows X = +10 while the table itself moves to -10.
    EXPECT_EQ(glm::vec3(table.AxisTransform(X)[3]), glm::vec3(-10, 0, 0));
    // X comes before Y in the chain, so Y's transform contains X's motion too.
    EXPECT_EQ(glm::vec3(table.AxisTransform(Y)[3]), glm::vec3(-10, -20, 0));

    const Kinematics skewed = Built({Linear(X, {1, 0, 0}), Linear(Y, {1, 1, 0}), Linear(Z, {0, 0, 1})}, {});
    // Y runs along (1, 1, 0) / sqrt(2), so it reaches the point alone with a value of sqrt(2), and
    // X stays at 0. Projecting the point onto each axis would wrongly give X = 1.
    const MachinePosition values = skewed.GetMachinePosition({.position = {1, 1, 0}});
    EXPECT_NEAR(values[X], 0.0, 1e-12);
    EXPECT_NEAR(values[Y], std::sqrt(2.0), 1e-12);
}

TEST(Kinematics, ATurretBringsEverySlotToTheSamePlaceAndFrame)
{
    // The last turret's axis runs through the origin, which leaves no direction towards it.
    for (const auto& [centre, working] :
         {std::pair<glm::dvec3, glm::dvec3>{{0, 100, 0}, {0, 50, 5}}, {{0, -100, 0}, {0, -50, 5}}, {{}, {-50, 0, 5}}})
    {
        const MachineAxis turret = Turret(centre);
        for (const auto& [slot, position] : turret.slots)
        {
            const SlotTransform transform = turret.GetSlotTransform(slot);
            // The mount puts the tool into its slot first, and the turret's rotation then brings
            // that slot to the working position.
            const glm::dmat4 tool = transform.turret * transform.mount;
            EXPECT_LT(glm::distance(glm::dvec3(tool[3]), working), 1e-9) << slot;

            // The 5 lifts the centre to the height of the slots, so the direction lies in the
            // turret's plane. For the centre (0, 100, 0) it is +y, and the tool's x axis has to
            // follow it from every slot.
            const glm::dvec3 inwards = glm::normalize(centre + glm::dvec3(0, 0, 5) - working);
            EXPECT_LT(glm::distance(glm::dvec3(tool[0]), inwards), 1e-9) << slot;
        }
    }
}

TEST(Kinematics, EverySlotHoldsItsToolPointingAwayFromTheTurret)
{
    // The working direction u runs from the turret's axis towards the origin; a slot a quarter turns away lies along
    // w = R(-a) u. Its mount turns -x onto w, so that indexing, which turns w onto u, presents every tool alike: -x
    // towards the origin. A mount turned on by a, rather than back, would leave the tools a quarter and three quarters
    // round facing the turret; and one turned by the unsigned angle between -x and u, the tool at the working position
    // too, where u runs along +y about +z.
    for (const glm::dvec3 centre : {glm::dvec3(0, 100, 0), {0, -100, 0}, {100, 0, 0}, {-80, 60, 9}})
        for (const double sense : {1.0, -1.0})
            for (int quarters = 0; quarters < 4; ++quarters)
            {
                MachineAxis turret = Axis(AxisTypeCode::Turret, T, {0, 0, sense}, centre);
                // The height is dropped, as the working direction is perpendicular to the turret's
                // axis: the centre (-80, 60, 9) gives (0.8, -0.6, 0).
                const glm::dvec3 u = -glm::normalize(glm::dvec3(centre.x, centre.y, 0));
                // Turns back by the slot's angle. For the centre (0, 100, 0) and an axis along +z,
                // one quarter takes u = (0, -1, 0) to w = (-1, 0, 0).
                const glm::dvec3 w =
                    RotationAbout(turret.direction, -quarters * glm::half_pi<double>()) * glm::dvec4(u, 0);
                turret.slots = {{7, centre + 60.0 * w}};
                SCOPED_TRACE(testing::Message() << centre.x << ", " << centre.y << " about " << sense << " z, "
                                                << quarters << " quarters");

                const SlotTransform slot = turret.GetSlotTransform(7);
                const glm::dvec4 minusX(-1, 0, 0, 0);
                EXPECT_LT(glm::distance(glm::dvec3(slot.mount * minusX), w), 1e-12);
                EXPECT_LT(glm::distance(glm::dvec3(slot.turret * slot.mount * minusX), u), 1e-12);
                // The slot's place, carried by indexing, ends up 60 from the axis on the side of
                // the origin.
                EXPECT_LT(glm::distance(glm::dvec3(slot.turret * slot.mount[3]), centre + 60.0 * u), 1e-9);
                const glm::dvec4 along(turret.direction, 0);
                EXPECT_LT(glm::distance(slot.mount * along, along), 1e-12) << "the mount turns about the turret's axis";
            }
}

TEST(Kinematics, WithoutLinearAxesTheTableIsWhereItsValuesPutIt)
{
    // The machine moves the world after each pose; the next pose must not start from that.
    Kinematics kinematics = Built({}, {Rotary(C, {0, 0, -1}, {5, 0, 0})});
    // There are no linear axes to solve for, so this value alone sets the table. It has to survive
    // the poses below, although their orientation asks for 0.5.
    kinematics.SetAxisValueMap({{C, 90.0}}, glm::dmat3(1.0));
    const glm::dmat4 table = kinematics.TableTransform();
    const glm::dmat3 toolFrame(RotationAbout({1, 2, 3}, 0.4));

    for (int pose = 0; pose < 3; ++pose)
    {
        // Shifts the world between poses as a caller would. If the next pose built on it, the
        // table would drift by 100 or more, which three rounds would show.
        kinematics.ApplyModelMatrix(glm::translate(glm::dmat4(1.0), {0, 0, 100}) * glm::inverse(table));
        const ToolPosition point{.position = {pose, 2, 3}, .orientation = {0, 0, 0.5}, .toolFrame = toolFrame};
        kinematics.SetToolPosition(point);
        EXPECT_LT(Difference(kinematics.TableTransform(), table), 1e-12);
        RotaryTransform rotary = kinematics.GetRotaryTransform();
        // The expected tool rides on the turned table: first the table, then the point, the
        // orientation and the tool's own frame.
        const glm::dmat4 tool =
            glm::translate(table, point.position) * rotary.GetMatrix(point.orientation) * glm::dmat4(toolFrame);
        EXPECT_LT(Difference(kinematics.ToolTransform(), tool), 1e-12);
        EXPECT_EQ(kinematics.AxisValues()[C], 90.0);
    }
}

TEST(Kinematics, ATurningToolIsRolledAlikeByEitherPoseAlsoBesideASpindleAxis)
{
    // Between two points of a move the machine is posed from interpolated axis values; the tool must not turn away
    // from the roll that the points gave it.
    for (const bool spindleAxis : {false, true})
    {
        AxisChain head = Xyz();
        if (spindleAxis)
            head.push_back(Axis(AxisTypeCode::Spindle, S, {0, 0, 1}));
        Kinematics kinematics = Built(head, {Rotary(C, {0, 0, 1})});
        kinematics.SetToolMountTransforms({{1, {{6, 2, -50}, glm::dmat4(1.0)}}});

        // The orientation makes the table turn by 0.7. With turningMove set, the tool's roll has
        // to come out the same from the point and from its axis values.
        const ToolPosition point{
            .position = {30, 0, 10}, .orientation = {0, 0, 0.7}, .toolNumber = 1, .turningMove = true};
        kinematics.SetToolPosition(point);
        const glm::dmat4 tip = glm::inverse(kinematics.TableTransform()) * kinematics.ToolTransform();
        EXPECT_LT(glm::distance(glm::dvec3(tip[3]), point.position), 1e-9) << spindleAxis;

        Kinematics byValues = kinematics;
        // The values come from the point itself, so a difference here is one of roll or mount and
        // not of rounding between two points.
        byValues.SetAxisValues(kinematics.GetMachinePosition(point), point.toolFrame);
        EXPECT_LT(Difference(byValues.ToolTransform(), kinematics.ToolTransform()), 1e-9) << spindleAxis;
    }
}

TEST(Kinematics, AnAxisWithoutDirectionDoesNotMove)
{
    MachineAxis turret = Turret({100, 0, 0});
    // Taken away after the slots are set, so the turret has slots but no axis to index them about.
    turret.direction = glm::dvec3(0.0);
    Kinematics kinematics = Built(Xyz({Axis(AxisTypeCode::Spindle, S, {}), turret}), {Rotary(C, {})});
    kinematics.SetToolPosition({.position = {1, 2, 3}, .orientation = {0, 0, 1}, .toolNumber = 2});
    // The result is a plain shift to the point. The orientation of 1 about z leaves no trace,
    // because the C axis has no direction to turn about; a zero vector that was normalized would
    // have filled the matrix with NaN.
    EXPECT_LT(Difference(kinematics.ToolTransform(), glm::translate(glm::dmat4(1.0), {1, 2, 3})), 1e-9);
}

TEST(Kinematics, ATurningToolFollowsTheTableUnlessATurretHoldsIt)
{
    const ToolPosition point{.position = {30, 0, 0}, .orientation = {0, 0, 0.7}, .toolNumber = 1, .turningMove = true};
    Kinematics millTurn = Built(Xyz(), {Rotary(C, {0, 0, 1})});
    millTurn.SetToolPosition(point);
    // Compares the y axes: the tool has turned together with the table.
    EXPECT_LT(glm::distance(millTurn.ToolTransform()[1], millTurn.TableTransform()[1]), 1e-9);

    Kinematics lathe = Built(Xyz({Turret({100, 0, 0})}), {Rotary(C, {0, 0, 1})});
    lathe.SetToolPosition(point);
    // The turret holds the tool in the machine, so its y axis stays put while the table turns.
    EXPECT_LT(glm::distance(lathe.ToolTransform()[1], glm::dvec4(0, 1, 0, 0)), 1e-9);
}

TEST(Kinematics, TheTailstockStandsOnTheSideOfTheWorkingArea)
{
    for (const double side : {1.0, -1.0})
        for (const double spindle : {1.0, -1.0})
        {
            AxisChain head = Xyz();
            // The last axis of Xyz is Z. Its range becomes 50 to 150 or -150 to -50, which places
            // the working area on one side of zero.
            head.back().limits = {side * 100.0 - 50.0, side * 100.0 + 50.0};
            const Kinematics lathe = Built(head, {Rotary(C, {0, 0, spindle})});
            // The side comes from the limits: the sign of the spindle axis and the 900 in the
            // point must not alter it.
            EXPECT_EQ(lathe.TailstockDirection({5, 0, 900}, {0, 1, 0}), glm::dvec3(0, 0, side));
        }
    // Without a rotary table the direction passed in comes back unchanged.
    EXPECT_EQ(Built(Xyz(), {}).TailstockDirection({}, {0, 1, 0}), glm::dvec3(0, 1, 0));
}

TEST(RotaryTransform, DirectionModeBuildsAFrameAlongTheDirection)
{
    RotaryTransform rotary;
    // Before direction mode is on, the values are not read as a direction, and an unconfigured
    // transform gives the identity.
    EXPECT_EQ(rotary.GetMatrix(0, 0, 5), glm::dmat4(1.0));
    rotary.SetDirectionMode(true);
    // Matrices are written by columns: the third is the normalized direction, and the first two
    // complete a right-handed frame. The length of 5 has no effect.
    EXPECT_EQ(glm::dmat3(rotary.GetMatrix(0, 0, 5)), glm::dmat3(0, -1, 0, 1, 0, 0, 0, 0, 1));
    EXPECT_EQ(glm::dmat3(rotary.GetMatrix(1, 0, 0)), glm::dmat3(0, 0, 1, 0, -1, 0, 1, 0, 0));
    // A zero direction defines no frame and falls back to the identity.
    EXPECT_EQ(rotary.GetMatrix(0, 0, 0), glm::dmat4(1.0));
}

} // namespace
} // namespace Ostrel
