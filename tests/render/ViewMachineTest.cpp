// The view's machine: the host's turn of the machine's axes outlasts a new definition until the host resets it; no
// window is needed.

#include "Ostrel/render/ViewMachine.h"

#include "Ostrel/host/Text.h"
#include "tests/support/FixtureMachines.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <numbers>

namespace Ostrel
{
namespace
{

/// Loads the definition of `kit`, as the machine's tasks do, and returns how it turns the machine's axes.
glm::mat4 Load(ViewMachine& machine, const Testing::MachineKit& kit)
{
    machine.Model().LoadDefinition(WideToMultiByte(kit.definition), DefinitionLayout::Definition, false,
                                   MachineUnit::Metric);
    const glm::mat4 own = machine.Model().ModelMatrix();
    machine.TakeUpDefinition();
    return own;
}

TEST(ViewMachine, TheHostsTurnOfTheAxesOutlastsANewDefinitionUntilItIsReset)
{
    ViewMachine machine(false);
    const glm::mat4 lathe = Load(machine, Testing::MakeTurretLathe());
    EXPECT_EQ(machine.Model().ModelMatrix(), lathe) << "nothing turned yet";
    const glm::mat4 turned = glm::rotate(lathe, std::numbers::pi_v<float> / 2.0f, glm::vec3(0.0f, 0.0f, 1.0f));
    machine.SetAxisTransformation(turned);
    EXPECT_EQ(machine.Model().ModelMatrix(), turned);

    const glm::mat4 vertical = Load(machine, Testing::MakeTrunnion());
    ASSERT_NE(vertical, lathe);
    ASSERT_NE(vertical, turned);
    EXPECT_EQ(machine.Model().ModelMatrix(), turned) << "the host's turn outlasts the definition's own";
    EXPECT_EQ(machine.AxisTransformation(), turned);

    machine.ResetAxisTransformation();
    EXPECT_EQ(machine.Model().ModelMatrix(), vertical);
    EXPECT_FALSE(machine.AxisTransformation());
    Load(machine, Testing::MakeTurretLathe());
    EXPECT_EQ(machine.Model().ModelMatrix(), lathe) << "the reset holds for the next definition";
}

} // namespace
} // namespace Ostrel
