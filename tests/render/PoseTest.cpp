/*
 * Machines are loaded into a view, the playback is moved or a setting changed, and the resulting
 * pose is read back from the machine's kinematics. Poses are worked out by the frame, so a test
 * seeks, runs a frame and only then looks at axis values and transforms. The later tests turn to
 * what surrounds the pose: the base transform, the origin in the host's units, a machine that
 * arrives after its toolpath, and the folder of the models.
 */
#include "Ostrel/machine/Machine.h"
#include "Ostrel/toolpath/MoveGeometry.h"
#include "Ostrel/toolpath/ToolpathData.h"
#include "tests/render/InsideView.h"
#include "tests/support/FixtureMachines.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>

#include <numbers>

namespace Testing
{
namespace
{

// The linear axes are nested, X carrying Y carrying Z, and the table stands apart from them, so a
// turn of C moves the workpiece but not the tool.
constexpr const char16_t* kRotaryTable = uR"({
    "Head": {"AxisLetter": "X", "AxisType": "Linear", "Direction": [1, 0, 0], "Axis": {
             "AxisLetter": "Y", "AxisType": "Linear", "Direction": [0, 1, 0], "Axis": {
             "AxisLetter": "Z", "AxisType": "Linear", "Direction": [0, 0, 1]}}},
    "Table": {"AxisLetter": "C", "AxisType": "Rotation", "Direction": [0, 0, -1], "Models": ["table.stl"]}})";

// The lambda returns a copy made inside the view, so later frames cannot change what a test is
// looking at.
Kinematics PosedKinematics(const Scene& scene)
{
    return Inside(scene, [](Render& view) { return view.GetMachine().GetKinematics(); });
}

TEST(Pose, AFeedKeepsTheTipOnItsPathAndARapidMovesTheAxesEvenly)
{
    Scene scene;
    OSV_CreateMachine(scene.view, kRotaryTable, DefinitionLayout::Definition, MachineUnit::Metric);

    // The table turns a quarter under a tip at radius 50. Half way along the chord the radius is 50 cos 45 degrees.
    for (const auto& [type, radius] : {std::pair(MoveType::Feed, 50.0), {MoveType::Rapid, 50.0 / std::numbers::sqrt2}})
    {
        ToolpathBuilder path;
        // The target is the same point on the workpiece, so only the table's angle changes during
        // the move. The path gives that angle in radians, the kinematics in degrees: half of a
        // quarter turn reads as 45.
        path.Jump({50, 0, 0}).Axis({0, 0, std::numbers::pi / 2}).Move(type, {50, 0, 0});
        const double times[] = {0, 1};
        HostToolpath toolpath = path.Host();
        toolpath.times = times;
        OSV_SetToolpath(scene.view, &toolpath);
        scene.Seek(0.5);
        scene.RunFrame();

        const Kinematics kinematics = PosedKinematics(scene);
        // The last column of the tool's transform is the tip. Taking it back through the table's
        // transform gives its place on the workpiece, where the feed must stay at 50 and the
        // rapid, half way, comes in to about 35.36.
        const glm::dvec3 tip = glm::inverse(kinematics.TableTransform()) * kinematics.ToolTransform()[3];
        EXPECT_NEAR(kinematics.AxisValues()[AxisLetterCode::C], 45.0, 1e-6);
        EXPECT_LT(glm::distance(tip, {radius, 0, 0}), 1e-4);
    }
}

TEST(Pose, TheSpindleTurnsOnlyWhileItRunsAndThePlaybackDoes)
{
    Scene scene(Placement::Offscreen, 100, 100);
    const auto angle = [&] { return PosedKinematics(scene).AxisValues()[AxisLetterCode::S]; };
    // Both feeds are 1000 mm long; the spindle runs during the first and stands during the second.
    // Seeking to 0.1 and 0.9 therefore lands in one of each.
    scene.Set(ToolpathBuilder().Jump({0, 0, 0}).Feed({1000, 0, 0}).Spindle(0).Feed({2000, 0, 0}));
    scene.Seek(0.1);
    scene.RunFrame();
    EXPECT_EQ(angle(), 0.0);

    OSV_Command(scene.view, Command::Play);
    // The angle grows in the negative direction, and only as frames go by, so the test polls for
    // it.
    EXPECT_TRUE(Eventually([&] { return angle() < 0.0; }));
    OSV_Command(scene.view, Command::Stop);

    scene.Seek(0.9);
    scene.RunFrame();
    // The spindle has turned by now, yet its angle must be back at exactly 0 and not at the value
    // where it stopped.
    EXPECT_EQ(angle(), 0.0);
}

TEST(MachineHandlers, ResettingTheAxesOfAMachineWhoseDefinitionNeverLoadedLeavesItUpright)
{
    // The default machine reads its definition from a folder that a test's settings do not have.
    for (const bool defaultMachine : {false, true})
    {
        Scene scene;
        if (defaultMachine)
        {
            ASSERT_EQ(OSV_CreateDefaultMachine(scene.view, MachineUnit::Metric), 0);
        }
        const auto base = [&] { return Inside(scene, [](Render& view) { return view.GetMachineBaseTransform(); }); };
        // Taken before the command, as the state to return to. The comparison below is exact, so a
        // reset that turned the base and back with a rounding error would fail.
        const glm::mat4 upright = base();
        ASSERT_NE(upright, glm::mat4(1.0f)) << "the host's Z-up data is turned into the drawing's Y-up space";

        EXPECT_EQ(OSV_Command(scene.view, Command::ResetAxisTransformation), 0);
        EXPECT_EQ(base(), upright) << "nothing was turned; default machine: " << defaultMachine;
    }
}

TEST(MachineHandlers, TheOriginIsKeptInMillimetres)
{
    const Scene scene;
    OSV_SetUnits(scene.view, 1);
    // The origin stands at -250 mm in z before anything is set, which reads as about -9.84 once
    // the units are inches.
    EXPECT_FLOAT_EQ(OSV_GetMachineOrigin(scene.view).z, -250.0f / 25.4f);

    const MachineOrigin origin{1, 2, 3};
    OSV_SetMachineOrigin(scene.view, &origin);
    // The values 1, 2 and 3 were given in inches and arrive as 25.4, 50.8 and 76.2 mm. Had they
    // been stored as given, a later change of units would move the machine.
    EXPECT_LT(glm::distance(PosedKinematics(scene).WorkpieceOrigin(), {25.4f, 50.8f, 76.2f}), 1e-5f);
}

TEST(MachineHandlers, AMachineLoadedAfterTheToolpathTurnsItsOffsetsAndToolVectors)
{
    // The tool axis changes along the path, and an offset in the tool's frame follows it once a machine turns it.
    ToolpathBuilder path;
    path.Axis({0, 0, 0}).Tool("T1", {0, 0, 5}).Feed({4, 0, 5});
    path.Axis({0.5, 0, 0}).Feed({4, 4, 5}).Axis({0.5, 0, 1.2}).Feed({0, 4, 5});
    path.positionOffsets = {{1, {0, 0, 3}}};
    const HostToolpath toolpath = path.Host();
    const std::u16string machine = MakeTrunnion().definition;

    struct Outcome
    {
        std::vector<glm::dvec3> ends;
        Picture picture;
    };
    // Three cases are compared: no machine, machine first and toolpath first. A fresh scene for
    // each keeps one from inheriting anything drawn or computed in another.
    const auto outcome = [&](bool withMachine, bool machineFirst)
    {
        Scene scene(Placement::Offscreen, 320, 240);
        OSV_Command(scene.view, Command::HideInterface);
        OSV_Command(scene.view, Command::ToggleToolVectors);
        const auto load = [&] { OSV_CreateMachine(scene.view, machine.c_str(), DefinitionLayout::Definition, {}); };
        if (withMachine && machineFirst)
            load();
        OSV_SetToolpath(scene.view, &toolpath);
        // Without this frame nothing would have been drawn when the machine arrives, and vectors
        // left over from before the load could not show up.
        scene.RunFrame(); // which draws the tool vectors
        if (withMachine && !machineFirst)
            load();

        // The eye is tilted off the z axis, as a tool vector seen end-on would be a mere point and
        // its turning would not show. The size of 16 by 12 has the proportions of the 320 by 240
        // picture.
        const HostCameraAxes above{.up = {0, 1, 0}, .towardsEye = {0.3, -0.2, 1}};
        const HostViewPair centre{2, 2}, size{16, 12};
        OSV_SetCamera(scene.view, &above, &centre, &size);

        Outcome result{.picture = scene.SettledPicture()};
        for (const ToolpathMove& move : Inside(scene, [](Render& view) { return view.GetToolpath()->moves; }))
            result.ends.push_back(ToVector(move.end));
        return result;
    };

    const Outcome alone = outcome(false, false), first = outcome(true, true), after = outcome(true, false);
    EXPECT_EQ(after.ends, first.ends);
    EXPECT_TRUE(after.picture == first.picture) << "the tool vectors";
    // The two comparisons against the scene without a machine guard the ones above, which would
    // also hold if the machine had no effect at all.
    EXPECT_NE(alone.ends, first.ends) << "the machine turns the offsets";
    EXPECT_FALSE(alone.picture == first.picture);
    after.picture.Save("tool-vectors-of-a-machine-loaded-after-the-toolpath");
}

TEST(MachineHandlers, OnlyTheLastNameOfAModelsPathLosesItsExtension)
{
    const TempFolder folder;
    folder.Write("rev2.5/mill/table.stl", "solid\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 9 0 0\n"
                                          "vertex 0 9 0\nendloop\nendfacet\nendsolid\n");
    // The first name loses .json and leads to the folder mill. The second has no extension, and
    // the dot in rev2.5 must not be taken for the start of one, or the path would shrink to rev2.
    for (const char* name : {"rev2.5/mill.json", "rev2.5/mill"})
    {
        Scene scene;
        OSV_CreateMachine(scene.view, kRotaryTable, DefinitionLayout::Definition, MachineUnit::Metric);
        OSV_LoadMachineModelsPath(scene.view, (folder / name).u16string().c_str());
        AwaitFrames(scene);
        // The folder holds a single triangle, so valid bounds mean that the model was found and
        // read.
        EXPECT_TRUE(Inside(scene, [](Render& view) { return view.GetMachine().GetBounds().IsValid(); })) << name;
        EXPECT_THAT(scene.window.Messages(), testing::ElementsAre(PostedMessage{1258, 1, 0}));
    }
}

} // namespace
} // namespace Testing
