// How the view draws the tool, which axes it shows and which projection its menu checks; no window is needed.

#include "Ostrel/render/ViewDisplay.h"

#include <gtest/gtest.h>

namespace Ostrel
{
namespace
{

TEST(ViewDisplay, TheToolsDisplayCyclesThroughMeshesBothAndOutlines)
{
    ViewDisplay display;
    // The mode is checked before each step of the cycle, so the first row is also the starting
    // mode and the last row shows the wrap back to it.
    const struct
    {
        ToolDisplayMode mode;
        bool meshes;
        bool outlines;
    } cycle[] = {{ToolDisplayMode::Meshes, true, false},
                 {ToolDisplayMode::MeshesAndOutlines, true, true},
                 {ToolDisplayMode::Outlines, false, true},
                 {ToolDisplayMode::Meshes, true, false}};
    for (const auto& [mode, meshes, outlines] : cycle)
    {
        EXPECT_EQ(display.ToolDisplay(), mode);
        EXPECT_EQ(display.DrawsToolMeshes(), meshes) << static_cast<int>(mode);
        EXPECT_EQ(display.DrawsToolOutlines(), outlines) << static_cast<int>(mode);
        display.CycleToolDisplay();
    }
}

TEST(ViewDisplay, TheOriginButtonShowsOrHidesBothAxesAsTheWorkpiecesWere)
{
    ViewDisplay display;
    // Both axes appear because the workpiece's were hidden at the start; the button sets the two
    // to the opposite of the workpiece's.
    display.ToggleOrigins();
    EXPECT_TRUE(display.MachineAxesShown() && display.WorkpieceAxesShown());

    // The host hid the machine's alone: the button still goes by the workpiece's.
    display.MachineAxesShown() = false;
    // The workpiece's axes are shown, so both are hidden, and the machine's are not flipped back
    // on.
    display.ToggleOrigins();
    EXPECT_FALSE(display.MachineAxesShown() || display.WorkpieceAxesShown());
    display.WorkpieceAxesShown() = false;
    display.MachineAxesShown() = true;
    // The opposite mix: the machine's axes are shown and the workpiece's hidden, so both are
    // shown. A rule that hid everything as soon as either was visible would fail here.
    display.ToggleOrigins();
    EXPECT_TRUE(display.MachineAxesShown() && display.WorkpieceAxesShown());
}

TEST(ViewDisplay, AChangeOfTheSlotsAxesIsTakenOnce)
{
    ViewDisplay display;
    EXPECT_FALSE(display.TakeSlotAxesChange()) << "as a view starts";
    display.ChangeSlotAxes();
    display.ChangeSlotAxes();
    // Two changes before a take count as one, and taking clears the mark.
    EXPECT_TRUE(display.TakeSlotAxesChange());
    EXPECT_FALSE(display.TakeSlotAxesChange());
}

TEST(ViewDisplay, TheMenuChecksTheProjectionOnlyWhenItOffersIt)
{
    ViewDisplay display;
    for (const bool perspective : {false, true})
    {
        // Until something is chosen, the check follows the projection that the view really uses,
        // passed as the second argument.
        EXPECT_EQ(display.Checks(Projection::Perspective, perspective), perspective) << "as a view starts";
        EXPECT_EQ(display.Checks(Projection::Orthographic, perspective), !perspective);
    }

    // A value that is neither of the two in the menu is kept as given, and then neither is
    // checked, whichever projection the view uses.
    display.ChooseProjection(Projection{7});
    for (const bool perspective : {false, true})
        EXPECT_FALSE(display.Checks(Projection::Perspective, perspective) ||
                     display.Checks(Projection::Orthographic, perspective));

    // A choice that the menu offers brings the check back, so the earlier value leaves no trace.
    display.ChooseProjection(Projection::Orthographic);
    EXPECT_TRUE(display.Checks(Projection::Orthographic, false));
}

} // namespace
} // namespace Ostrel
