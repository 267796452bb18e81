// The host's unit and the precision of the meshes, as the view keeps them; no window is needed.

#include "Ostrel/render/HostUnits.h"

#include <gtest/gtest.h>

namespace Ostrel
{
namespace
{

TEST(HostUnits, AnyUnitButMetricIsInchesBothWays)
{
    // 7 is no named unit: it has to be kept as Imperial rather than as given, and to convert by
    // 25.4 like 1.
    const struct
    {
        uint32_t given;
        MachineUnit kept;
        double millimetres;
    } cases[] = {{0, MachineUnit::Metric, 1.0}, {1, MachineUnit::Imperial, 25.4}, {7, MachineUnit::Imperial, 25.4}};
    HostUnits units;
    EXPECT_EQ(units.Units(), MachineUnit::Metric) << "as a view starts";
    for (const auto& [given, kept, millimetres] : cases)
    {
        units.Set(MachineUnit{given});
        EXPECT_EQ(units.Units(), kept) << given;
        EXPECT_EQ(units.MillimetresPerUnit(), millimetres) << given;
        const glm::vec3 length{1.0f, -2.0f, 0.5f};
        // The expected length is multiplied in double, rounded to float once and compared exactly;
        // in inches, -2 becomes -50.8.
        EXPECT_EQ(units.ToMillimetres(length), glm::vec3(glm::dvec3(length) * millimetres)) << given;
        EXPECT_EQ(units.ToHostUnits(units.ToMillimetres(length)), length) << given << ": and back";
    }
}

TEST(HostUnits, ThePrecisionReadsBackInItsOwnUnitWhateverTheHostsUnit)
{
    HostUnits units;
    EXPECT_EQ(units.GeometryPrecisionInMillimetres(), 0.02) << "as a view starts";
    // With true the precision is in inches: 0.001 x 25.4 = 0.0254 mm. Setting the host's unit
    // afterwards must not rescale it, and the 0.05 given below with false stays in millimetres
    // although the host's unit is inches.
    units.SetGeometryPrecision(0.001, true);
    units.Set(MachineUnit::Metric);
    EXPECT_EQ(units.GeometryPrecision(), 0.001);
    EXPECT_DOUBLE_EQ(units.GeometryPrecisionInMillimetres(), 0.0254);

    units.Set(MachineUnit::Imperial);
    units.SetGeometryPrecision(0.05, false);
    EXPECT_EQ(units.GeometryPrecision(), 0.05);
    EXPECT_EQ(units.GeometryPrecisionInMillimetres(), 0.05);
}

} // namespace
} // namespace Ostrel
