// What the host's camera, projection, plane and machine calls leave the view showing.

#include "Ostrel/camera/Camera.h"
#include "Ostrel/ui/Format.h"
#include "Ostrel/ui/InformationRows.h"
#include "Ostrel/ui/Overlay.h"
#include "Ostrel/ui/UIManager.h"
#include "tests/render/InsideView.h"

#include <gtest/gtest.h>

namespace Testing
{
namespace
{

// Each test gets its own scene, with a path from (0, 0, 10) to (30, 0, 10) on which one frame has
// already run.
class HostSettings : public testing::Test
{
protected:
    HostSettings()
    {
        scene.Set(HostTools{FlatMill(3, 20)});
        scene.Set(ToolpathBuilder().Tool("T1", {0, 0, 10}).Feed({30, 0, 10}));
        scene.RunFrame();
    }

    // Inside applies the host's waiting requests before it reads, so calls made just before count.
    // It takes the view's lock, which is not recursive, so this must not be called within another
    // Inside.
    bool Checked(UICommand item) const
    {
        return Inside(scene, [&](Render& view) { return view.Ui().IsItemChecked(item); });
    }

    /// The number in the position panel's row of that label.
    double Position(Label label) const
    {
        const std::vector<UI::InformationRow> rows =
            Inside(scene, [](Render& view) { return view.Ui().Panels().positionPanel.Rows(); });
        const auto row = std::ranges::find(rows, UiLabelTable()[label], &UI::InformationRow::label);
        // A label without a row gives NAN, on which EXPECT_NEAR fails for every tolerance, so a
        // missing row cannot pass for 0.
        return row == rows.end() ? NAN : UI::ReadNumber(row->value);
    }

    Scene scene{Placement::Offscreen, 320, 240};
};

TEST_F(HostSettings, OnlyTheTwoProjectionsOfTheMenuAreCheckedThere)
{
    // Projection{2} comes in the middle so that it has to clear the mark left by the first case,
    // and the last case has to set one from none. The camera is expected not to be in perspective
    // for it, although Orthographic stays unchecked too.
    const struct
    {
        Projection projection;
        bool orthographic;
        bool perspective;
    } cases[] = {
        {Projection::Perspective, false, true}, {Projection{2}, false, false}, {Projection::Orthographic, true, false}};
    for (const auto& [projection, orthographic, perspective] : cases)
    {
        OSV_SetProjection(scene.view, projection);
        scene.RunFrame();
        EXPECT_EQ(Checked(UICommand::Orthographic), orthographic) << static_cast<int>(projection);
        EXPECT_EQ(Checked(UICommand::Perspective), perspective) << static_cast<int>(projection);
        EXPECT_EQ(Inside(scene, [](Render& view) { return view.GetCamera()->perspective; }), perspective);
    }
}

TEST_F(HostSettings, ALevelledCameraIsOffsetAlongTheLevelledScreen)
{
    // The host's view is rolled; levelled, its right is the scene's x, and the offset goes along that alone.
    if (!OSV_Question(scene.view, Question::HorizonAligned))
        OSV_Command(scene.view, Command::ToggleAlignHorizon);
    // The rolled right is forward x up = (0, 1, 0) x (0.6, 0, 0.8) = (0.8, 0, -0.6). An offset of
    // 10 along it would put the eye at x = 8; along the levelled right, (1, 0, 0), it gives the 10
    // expected below.
    const HostCameraAxes rolled{.up = {0.6, 0.0, 0.8}, .towardsEye = {0.0, -1.0, 0.0}};
    const HostViewPair centre{10.0, 0.0}, size{100.0, 100.0};
    ASSERT_EQ(OSV_SetCamera(scene.view, &rolled, &centre, &size), 0);

    const CameraPose pose = Inside(scene, [](Render& view) { return view.GetCamera()->pose; });
    EXPECT_NEAR(pose.up.x, 0.0, 1e-12);
    EXPECT_NEAR(pose.eye.x, 10.0, 1e-9);
    EXPECT_NEAR(pose.eye.y, 0.0, 1e-9);
}

TEST_F(HostSettings, ALevelledCameraPutsTheHostsTargetInTheMiddleFromAnyHeight)
{
    // The command toggles, so it is sent only when the horizon is not aligned yet; sent blindly it
    // could switch the alignment off.
    if (!OSV_Question(scene.view, Question::HorizonAligned))
        OSV_Command(scene.view, Command::ToggleAlignHorizon);
    const HostViewPair centre{10.0, 20.0}, size{100.0, 100.0};
    for (const double elevation : {0.0, 45.0, 80.0, -60.0})
    {
        // From the front and above, with the host's up square to the view; the machine's z is up.
        const double angle = glm::radians(elevation);
        const HostCameraAxes axes{.up = {0.0, -std::sin(angle), std::cos(angle)},
                                  .towardsEye = {0.0, -std::cos(angle), std::sin(angle)}};
        ASSERT_EQ(OSV_SetCamera(scene.view, &axes, &centre, &size), 0);

        // The machine's origin lies the host's offset away from the middle, along the axes of the screen.
        const CameraPose pose = Inside(scene, [](Render& view) { return view.GetCamera()->pose; });
        const glm::dvec3 right = glm::normalize(glm::cross(pose.forward, pose.up));
        const glm::dvec3 up = glm::normalize(glm::cross(right, pose.forward));
        // -pose.eye leads from the eye to the origin. With the centre at (10, 20) the origin has
        // to appear 10 to the left and 20 below, so both products are negative; the distance along
        // forward is left out.
        EXPECT_NEAR(glm::dot(-pose.eye, right), -centre.horizontal, 1e-9) << elevation;
        EXPECT_NEAR(glm::dot(-pose.eye, up), -centre.vertical, 1e-9) << elevation;
    }
}

TEST_F(HostSettings, ThePlaneReadsBackAsSetAndItsOptionsStayWhileItIsOff)
{
    OSV_SetCuttingPlane(scene.view, {.mode = CuttingPlaneMode::YPlus, .clipGeometries = 1, .followTool = 1});
    EXPECT_EQ(OSV_GetCuttingPlane(scene.view).mode, CuttingPlaneMode::YPlus) << "before the next frame";

    OSV_SetCuttingPlane(scene.view, {.mode = CuttingPlaneMode::Off, .clipGeometries = 1, .followTool = 1});
    // The plane is read while off and only its mode is changed before it goes back, so the options
    // checked at the end come from what the getter returned.
    HostCuttingPlane plane = OSV_GetCuttingPlane(scene.view);
    EXPECT_EQ(plane.mode, CuttingPlaneMode::Off);
    plane.mode = CuttingPlaneMode::XMinus;
    OSV_SetCuttingPlane(scene.view, plane);
    plane = OSV_GetCuttingPlane(scene.view);
    EXPECT_EQ(plane.mode, CuttingPlaneMode::XMinus);
    EXPECT_EQ(plane.clipGeometries, 1) << "a host that turns the plane on again keeps the user's options";
    EXPECT_EQ(plane.followTool, 1);
}

TEST_F(HostSettings, APositionOnAMachineIsWhereItsToolStands)
{
    // The table carries the workpiece along x, so the tool stays at x = 0 wherever the toolpath goes.
    const char16_t* const tableMoves = uR"({
        "Head": {"AxisLetter": "Z", "AxisType": "Linear", "Direction": [0, 0, 1]},
        "Table": {"AxisLetter": "X", "AxisType": "Linear", "Direction": [-1, 0, 0]}})";
    ASSERT_EQ(OSV_CreateMachine(scene.view, tableMoves, DefinitionLayout::Definition, MachineUnit::Metric), 0);
    // Both points of the path have z = 10, so measured from this origin the panel has to show 10 -
    // 2 = 8.
    const MachineOrigin origin{0, 0, 2};
    OSV_SetMachineOrigin(scene.view, &origin);
    if (!OSV_Question(scene.view, Question::MachineShown))
        OSV_Command(scene.view, Command::ToggleMachine);

    scene.Seek(1.0);
    scene.RunFrame();
    EXPECT_NEAR(Position(Label::X), 0.0, 1e-3);
    EXPECT_NEAR(Position(Label::Z), 8.0, 1e-3) << "from the origin";
}

} // namespace
} // namespace Testing
