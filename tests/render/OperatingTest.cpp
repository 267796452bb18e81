// The interface in a real window, operated with a real mouse and keyboard.

#include "Ostrel/host/ColorTheme.h"
#include "Ostrel/machine/Machine.h"
#include "Ostrel/toolpath/ToolpathData.h"
#include "Ostrel/ui/Overlay.h"
#include "Ostrel/ui/UIManager.h"
#include "tests/render/OperatedView.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/FixtureMachines.h"

#include <gmock/gmock.h>

namespace Testing
{
namespace
{

/// The buttons that the scene below has, from left to right.
enum Button
{
    // The value doubles as the button's column: Icon and Row turn it into x = 44 + 70 * value, so
    // kToolpath, which is 8, is clicked at x = 604. The order has to match the toolbar on screen,
    // and a button missing there shifts the ones after it.
    kTool,
    kWorkpiece,
    kFixture,
    kStock,
    kQuality,
    kZoom,
    kCompare,
    kCrossSection,
    kToolpath,
    kStopConditions,
    kCollision,
    kView,
    kMeasure,
    kMachine,
    kHead,
};

/// The toolbar is at the top left, and the right-hand column starts at (1000, 5); a panel that would touch the toolbar
/// starts 89 pixels lower.
class Operating : public OperatedView
{
protected:
    Operating()
    {
        // Icon and Row count from the top-left corner, which holds only while no position panel
        // pushes the toolbar away.
        OSV_Command(scene.view, Command::HideInformation);
        scene.Set(HostTools{FlatMill(3, 20)});
        ToolpathBuilder path;
        // The rapid drops from z = 5 to z = -2 while the stock's top is at 0, so it ends 2 deep in
        // material and gives the collision check something to report. The feed move before it
        // makes it start later than time 0.
        scene.Set(path.Tool("T1", {-20, 0, 5}).Feed({0, 0, 5}).Rapid({0, 0, -2}).Feed({20, 0, -2}));
        scene.Set(BoxStock({-10, -10, -10}, {10, 10, 0}));

        // Two triangles for each of the six faces make the count of 12 in both records. They point
        // into this vector, so it has to be alive when they are handed over.
        const std::vector<SimTriangle> box = BoxTriangles({-5, -5, -9}, {5, 5, -4});
        const GeometryRecord records[] = {
            {.kind = GeometryKind::Workpiece, .id = u"part", .triangles = box.data(), .triangleCount = 12},
            {.kind = GeometryKind::Fixture, .id = u"vice", .triangles = box.data(), .triangleCount = 12}};
        OSV_CreateGeometries(scene.view, {records, 2}, false);
    }

    /// The questions whose answers a click changes.
    std::vector<Question> FlippedBy(glm::ivec2 point)
    {
        // The answers are kept by id, from 0 up to and including CollisionPanelShown. A question
        // added behind that one would go unwatched until the bound moves with it.
        std::vector<uint8_t> before;
        for (uint32_t id = 0; id <= static_cast<uint32_t>(Question::CollisionPanelShown); ++id)
            before.push_back(OSV_Question(scene.view, Question{id}));
        Click(point);
        std::vector<Question> flipped;
        // Ids are visited in ascending order, and ElementsAre compares in order, so a test that
        // expects two flips has to name them in the order of the enum.
        for (uint32_t id = 0; id < before.size(); ++id)
            if (OSV_Question(scene.view, Question{id}) != before[id])
                flipped.push_back(Question{id});
        return flipped;
    }
};

using testing::ElementsAre;

TEST_F(Operating, EachToggleFlipsExactlyItsQuestion)
{
    const std::pair<Button, Question> buttons[] = {
        {kTool, Question::ToolShown},
        {kWorkpiece, Question::WorkpieceShown},
        {kFixture, Question::FixtureShown},
        {kStock, Question::StockShown},
        {kQuality, Question::QualityPanelShown},
        {kToolpath, Question::ToolpathShown},
        {kCollision, Question::CollisionPanelShown},
        {kMachine, Question::MachineShown},
        {kMeasure, Question::Measuring},
    };
    // Flips are not undone between buttons. That does no harm, because FlippedBy takes a new
    // snapshot before each click.
    for (const auto& [button, question] : buttons)
        EXPECT_THAT(FlippedBy(Icon(button)), ElementsAre(question)) << "button " << button;

    // The first number is the row in the menu, at y = 98 + 26 * row, so row 20 is clicked at y =
    // 618. Rows 7 and 9 are left to the checks below because they flip two questions each.
    const std::pair<int, Question> rows[] = {
        {1, Question::PointsShown},      {2, Question::RapidMovesShown}, {3, Question::CuttingMovesShown},
        {4, Question::ToolVectorsShown}, {5, Question::ArcsHighlighted}, {6, Question::MoveHighlighted},
        {8, Question::BoundingBoxShown}, {19, Question::TrackingTool},   {20, Question::Looping},
    };
    // Opened once for all the rows that follow, so the test also relies on the menu staying open
    // after a click on an item.
    ToggleMenu(kToolpath);
    for (const auto& [row, question] : rows)
        EXPECT_THAT(FlippedBy(Row(kToolpath, row)), ElementsAre(question)) << "row " << row;
    EXPECT_THAT(FlippedBy(Row(kToolpath, 7)), ElementsAre(Question::LargePoints, Question::LargeLines));

    // The origins of machine and workpiece show together, as the item's check mark says of the workpiece's.
    EXPECT_THAT(FlippedBy(Row(kToolpath, 9)), ElementsAre(Question::MachineAxesShown, Question::WorkpieceAxesShown));
    // Sets the two origins apart. If both were on, the machine's is now off, and the next click
    // turns the workpiece's off and finds the machine's there already, so one question flips. An
    // item that inverted each on its own would flip two.
    OSV_Command(scene.view, Command::ToggleMachineAxes);
    EXPECT_THAT(FlippedBy(Row(kToolpath, 9)), ElementsAre(Question::WorkpieceAxesShown));
    Click(Row(kToolpath, 18));
    EXPECT_EQ(OSV_GetToolpathMode(scene.view), ToolpathMode{10});
}

TEST_F(Operating, MenusSetTheHostsSettings)
{
    // One condition that the button clears and one that it has to leave alone: after the click
    // holderToStock is gone and optionalStop still stands.
    OSV_SetStopConditions(scene.view, {.holderToStock = 1, .optionalStop = 1});
    Click(Icon(kStopConditions));
    EXPECT_EQ(OSV_GetStopConditions(scene.view), (StopConditions{.optionalStop = 1}));
    Click(Icon(kStopConditions));
    ToggleMenu(kStopConditions);
    Click(Row(kStopConditions, 1));
    // These values are positional, so they follow the order in which StopConditions declares its
    // members.
    EXPECT_EQ(OSV_GetStopConditions(scene.view), (StopConditions{0, 0, 0, 1, 1, 1, 0, 1}));

    ToggleMenu(kStock);
    Click(Row(kStock, 1));
    Click(Row(kStock, 2));
    EXPECT_EQ(OSV_GetStockRemovalSettings(scene.view), (StockRemovalSettings{.colorByTool = true}));

    ToggleMenu(kView);
    Click(Row(kView, 1));
    // The camera takes some frames to turn, hence the wait. The scene's y points up, so a view
    // from the top looks along -y, and -0.999 allows about 2.6 degrees of tilt.
    EXPECT_TRUE(Eventually([&] { return ViewDirection().y < -0.999; })) << "from the top";
}

TEST_F(Operating, TheSliderSeeksAndOnlyADragBesideThePanelsRotates)
{
    Settle();
    const glm::dvec3 direction = ViewDirection();
    // Pressed on the toolbar and released over the scene: the drag belongs to the place where the
    // button went down, so the view must not turn.
    Drag({7, 40}, {300, 300});
    // The cursor leaves the slider upwards, yet its x still counts. 388 pixels from the track's
    // start at 119 are expected to be half of it, and the tolerance of 0.002 is then about one and
    // a half pixels.
    Drag({200, 633}, {119 + 388, 400});
    EXPECT_EQ(ViewDirection(), direction);
    EXPECT_NEAR(Inside(scene, [](Render& view) { return view.Ui().GetPlaybackTime(); }), 0.5, 0.002);
    EXPECT_TRUE(scene.events.WaitFor(ListenerCode::StockFinished));

    // The counterpart to the drags above: without it, their unchanged direction would also pass if
    // no drag could rotate the view.
    Drag({300, 300}, {400, 320});
    EXPECT_GT(glm::distance(ViewDirection(), direction), 0.1);
}

TEST_F(Operating, PanelsReachTheStockAndTheCollisionCheck)
{
    Click(Icon(kQuality));
    Click({1012 + 17, 37});
    EXPECT_EQ(OSV_GetStock(scene.view).quality, 0.1f);
    // Closed again so that the next panel finds the right-hand column empty, as the fixed pixels
    // below assume.
    Click(Icon(kQuality));

    // With units 1 the field takes inches: the 0.5 typed below is 0.5 * 25.4 = 12.7 in the
    // settings, which are read after the units are back at 0.
    OSV_SetUnits(scene.view, 1);
    Click(Icon(kCompare));
    // Dragging from right to left across the field selects its old text, so the keys replace it
    // instead of adding to it.
    Drag({1202, 82}, {1100, 82});
    Type({"0", "period", "5", "Return"});
    OSV_SetUnits(scene.view, 0);
    EXPECT_EQ(OSV_GetStockCompare(scene.view), (StockCompareSettings{.enabled = true, .tolerance = 12.7f}));
    Click(Icon(kCompare));

    Click(Icon(kCollision));
    Click({1150, 205});
    EXPECT_EQ(OSV_GetCollisionDetectionSettings(scene.view).mode, CollisionMode::ToolWorkpieceOn);
    Click({950, 139});
    ASSERT_TRUE(scene.events.WaitFor(ListenerCode::CollisionFinished));
    // The event alone is not taken as the end: the view also has to answer that no check is
    // running before the list is clicked.
    ASSERT_TRUE(Eventually([&] { return !OSV_Question(scene.view, Question::CollisionCheckRunning); }));

    // The list's first line is the rapid, which starts where the first feed move ends.
    Click({1000, 297});
    // Playback time is a fraction of the whole toolpath, while the report counts in seconds, so it
    // is scaled by the total time first.
    const double seconds =
        Inside(scene, [](Render& view) { return view.Ui().GetPlaybackTime() * view.GetToolpath()->TotalTime(); });
    EXPECT_NEAR(seconds, OSV_GetCollisionReport(scene.view)[0].startTime, 1e-9);
    // A playback still at its start would agree with a report that starts at 0, so this shows that
    // the click really jumped.
    EXPECT_GT(seconds, 0.0);
    scene.window.Capture().Save("operating-collision-panel");
}

TEST_F(Operating, TheGeometryTogglesFollowWhatTheHostShows)
{
    const auto hidePart = [&]
    {
        // The record is a copy, to be changed and sent back. The comma expression sets its
        // visibility first and then yields the record as the argument.
        for (GeometryRecord record : OSV_GetGeometries(scene.view))
            if (record.kind == GeometryKind::Workpiece)
                OSV_UpdateGeometry(scene.view, (record.hidden = GeometryVisibility::Hidden, record));
    };
    // Reads the interface's own state rather than the question, to show that the toggle follows a
    // change that came from the host and not from a click.
    const auto toggleIsOn = [&]
    { return Inside(scene, [](Render& view) { return view.Ui().GetState().workpieceShown; }); };

    hidePart();
    EXPECT_FALSE(toggleIsOn());
    Click(Icon(kWorkpiece));
    EXPECT_TRUE(OSV_Question(scene.view, Question::WorkpieceShown));
    EXPECT_TRUE(toggleIsOn());

    // With the part hidden, and hidden parts left out of the check, the tool cannot meet it.
    OSV_SetCollisionDetectionSettings(scene.view, {.mode = CollisionMode::ToolWorkpieceOn});
    hidePart();
    Click(Icon(kCollision));
    EXPECT_EQ(OSV_GetCollisionDetectionSettings(scene.view).mode, CollisionMode::ToolWorkpieceOff);
}

TEST_F(Operating, TheCollisionPanelLeavesTheModeAloneUntilTheUserHidesAWorkpiece)
{
    const auto mode = [&] { return OSV_GetCollisionDetectionSettings(scene.view).mode; };
    OSV_RemoveGeometry(scene.view, u"part");
    OSV_SetCollisionDetectionSettings(scene.view, {.mode = CollisionMode::ToolWorkpieceOn});
    Click(Icon(kCollision - 2)); // without a workpiece, its toggle and the compare button are gone
    // Confirms that the shifted column hit the right button; otherwise the unchanged mode below
    // would prove nothing.
    ASSERT_TRUE(OSV_Question(scene.view, Question::CollisionPanelShown));
    EXPECT_EQ(mode(), CollisionMode::ToolWorkpieceOn);

    const std::vector<SimTriangle> box = BoxTriangles({-5, -5, -9}, {5, 5, -4});
    const GeometryRecord part{
        .kind = GeometryKind::Workpiece, .id = u"part", .triangles = box.data(), .triangleCount = 12};
    OSV_CreateGeometries(scene.view, {&part, 1}, false);
    // Gives the open panel its frames to notice the new workpiece. An arriving part must not
    // change the mode any more than a missing one did.
    Settle();
    EXPECT_EQ(mode(), CollisionMode::ToolWorkpieceOn);

    // The part is back, so the toolbar has its full row again and the enum's columns hold. The
    // part is shown, so this click hides it.
    Click(Icon(kWorkpiece));
    EXPECT_EQ(mode(), CollisionMode::ToolWorkpieceOff);
}

TEST_F(Operating, TheMachinesPartsHideAndItsAxesMove)
{
    MakeMill().LoadInto(scene.view);
    Click(Icon(kHead));
    // Comparing the two conditions with each other checks both ways: the head's parts are hidden,
    // and whatever belongs to another group, the part and the vice included, is not.
    for (const GeometryRecord& record : OSV_GetGeometries(scene.view))
        EXPECT_EQ(record.hidden == GeometryVisibility::Hidden,
                  record.machineGroup == static_cast<int32_t>(MachineGroup::Head));

    OSV_Command(scene.view, Command::ToggleAxisSliders);
    Click({1026 + 133, 125});
    const MachinePosition values =
        Inside(scene, [](Render& view) { return view.GetMachine().GetKinematics().AxisValues(); });
    // -160 + 0.75 * 320 = 80. If 133 pixels are three quarters, the track is about 177 wide and a
    // pixel is worth 1.8, so the tolerance is little more than half a pixel.
    EXPECT_NEAR(values[AxisLetterCode::X], 80.0, 1.0) << "three quarters of the way from -160 to 160";
}

TEST_F(Operating, DialogsSaveTheStockAndPickAColour)
{
    FakeDialogs dialogs;
    const TempFolder folder;
    ToggleMenu(kStock);
    // The answer is a command that stands in for the dialog. One that fails means that the user
    // cancelled, and then no export may start.
    dialogs.Answer("exit 1");
    Click(Row(kStock, 4));
    EXPECT_THAT(dialogs.Arguments(), testing::HasSubstr("STL files (*.stl)"));
    EXPECT_FALSE(OSV_Question(scene.view, Question::ExportingSolid));

    dialogs.Answer("echo '" + (folder / "part.STL").string() + "'");
    Click(Row(kStock, 4));
    EXPECT_TRUE(Eventually([&] { return !OSV_Question(scene.view, Question::ExportingSolid); }));
    // The ending is matched by case, so .STL gets .stl appended. A binary STL without triangles
    // has 84 bytes, 80 of header and 4 of count, so anything above that holds geometry.
    EXPECT_GT(ReadFile(folder / "part.STL.stl").size(), 84u);

    // Every view takes the colour up, not only the one in which it was picked.
    const Scene other(Placement::Embedded, 50, 50); // clear of the colour swatch below
    // Picking a colour changes the themes for the whole process, so the old stock colours are kept
    // here and put back at the end for the tests that run later.
    const ColorTheme before = CurrentTheme();
    Click(Row(kStock, 3));
    dialogs.Answer("echo 'rgb(255,128,0)'");
    Click({1055, 57});
    const glm::vec4 picked = ColorTheme::FromBytes(255, 128, 0);
    EXPECT_EQ(BuiltInTheme(kLightTheme).stockColors[3], picked);
    EXPECT_EQ(scene.window.Capture().At(1055, 57), (Rgb{255, 128, 0}));
    // The other view draws its own frames, so it needs time to pick up the change before its theme
    // is read.
    AwaitFrames(other, 2);
    EXPECT_EQ(Inside(other, [](Render& view) { return view.Ui().Panels().surface.theme.stockColors[3]; }), picked);
    EditAllThemes([&](ColorTheme& theme) { theme.stockColors = before.stockColors; });
}

} // namespace
} // namespace Testing
