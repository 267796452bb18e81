// What the user does in the scene itself: measuring, sectioning, placing, picking and zooming.

#include "Ostrel/camera/CuttingPlane.h"
#include "Ostrel/host/ColorTheme.h"
#include "Ostrel/stock/SimulationWorkspace.h"
#include "Ostrel/toolpath/ToolpathData.h"
#include "Ostrel/ui/Overlay.h"
#include "Ostrel/ui/UIManager.h"
#include "tests/render/OperatedView.h"
#include "tests/support/FixtureMachines.h"

#include <gmock/gmock.h>

namespace Testing
{
namespace
{

using testing::Contains;
using testing::ElementsAre;

// This scene has neither part nor fixture, so their toggles and the compare button are missing.
// What is left starts with tool, stock, quality, zoom and cross-section, which puts zoom in column
// 3 and cross-section in column 4. A test that adds a part cannot use these columns.
constexpr int kZoomButton = 3;
constexpr int kCrossSectionButton = 4;

/// A block of 60 x 40 x 20 with its top at z = 0, and a toolpath of two operations: a slot along x, and one above it.
class Overlays : public OperatedView
{
protected:
    Overlays()
    {
        // With the origin at zero, coordinates of the workpiece and of the table are the same, so
        // the tests can pass points of the toolpath straight to PixelOf.
        OSV_SetMachineOrigin(scene.view, &kAtZero);
        scene.Set(HostTools{FlatMill(4, 20)});
        // TimeOfMove counts from here: 0 is the start at (-45, 0, 10), 1 the plunge, 2 the slot, 3
        // the retreat, 4 the start of the second operation at (45, 30, 10) and 5 its end.
        path.Tool("T1", {-45, 0, 10}).Feed({-45, 0, -5}).Feed({45, 0, -5}).Rapid({45, 0, 10}).EndOperation(10);
        // At z = 10 this passes above the stock, so a full cut leaves nothing but the slot, with
        // its floor at z = -5.
        path.Tool("T1", {45, 30, 10}).Feed({-45, 30, 10}).EndOperation(20);
        scene.Set(path);
        scene.Set(BoxStock({-30, -20, -20}, {30, 20, 0}));
        scene.CutTo(1.0);
        Look(StandardView::Reset);
    }

    void Look(StandardView view)
    {
        OSV_SetView(scene.view, view);
        AwaitCamera();
    }

    // The first Settle lets the view take up the request and start its animation, FinishAnimation
    // then jumps to the end, and the second Settle brings the final camera to the interface.
    // Without the first there might be no animation to finish yet.
    void AwaitCamera()
    {
        Settle();
        Inside(scene, [](Render& view) { view.GetCamera()->FinishAnimation(); });
        Settle();
    }

    /// Where the camera shows a point of the table, whose z is the scene's y.
    glm::ivec2 PixelOf(const glm::dvec3& point) const
    {
        const glm::dvec4 clip = Inside(scene,
                                       [&](Render& view) {
                                           return view.GetCamera()->camMatrix *
                                                  glm::dmat4(view.GetMachineBaseTransform()) * glm::dvec4(point, 1.0);
                                       });
        // After the division by w both axes run from -1 to 1. Pixels count down from the top, so y
        // is turned over: a clip position of (0, 0) is pixel (609, 350). Fractions are cut off,
        // which is one reason why the tests allow an error of a pixel or two.
        return {(1.0 + clip.x / clip.w) * kWidth / 2.0, (1.0 - clip.y / clip.w) * kHeight / 2.0};
    }

    /// In an orthographic view.
    double PixelSize() const
    {
        // Divided by the height, because orthoWidth is the extent that fills the window from top
        // to bottom, whatever its name suggests.
        return Inside(scene, [](Render& view) { return view.GetCamera()->pose.orthoWidth; }) / kHeight;
    }

    /// A pixel on the gizmo's arrow along `direction`.
    glm::ivec2 OnArrow(const glm::dvec3& centre, const glm::dvec3& direction) const
    {
        // The gizmo keeps its size on screen, so the distance from its centre is given in pixels
        // and turned into scene units: at 0.1 units a pixel, the point lies 5 units out. An arrow
        // seen at a slant looks shorter than 50 pixels.
        return PixelOf(centre + 50.0 * PixelSize() * direction);
    }

    glm::dvec3 PlanePosition() const
    {
        return Inside(scene, [](Render& view) { return view.Plane()->Gizmo().position; });
    }

    double PlaybackTime() const
    {
        return Inside(scene, [](Render& view) { return view.Ui().GetPlaybackTime(); });
    }

    double TimeOfMove(int move) const
    {
        // On the same scale from 0 to 1 as the playback time, and taken at the move's end, so a
        // jump to a move can be compared exactly.
        return Inside(scene, [&](Render& view) { return view.GetToolpath()->NormalizedTimeAt(move); });
    }

    /// The number in a panel's first row of that label.
    double Shown(UI::Information UI::Overlay::*panel, Label label) const
    {
        const std::vector<UI::InformationRow> rows =
            Inside(scene, [&](Render& view) { return (view.Ui().Panels().*panel).Rows(); });
        // Rows are found by the text that the label has in the interface. A missing row gives NAN,
        // which equals nothing, so a comparison with a number fails, and a test can also ask for
        // the absence itself.
        const auto row = std::ranges::find(rows, UiLabelTable()[label], &UI::InformationRow::label);
        return row == rows.end() ? NAN : UI::ReadNumber(row->value);
    }

    double Measured(Label label) const { return Shown(&UI::Overlay::measurementPanel, label); }
    double Position(Label label) const { return Shown(&UI::Overlay::positionPanel, label); }

    /// Selects all of an input field's text and types over it.
    void Replace(size_t field, std::initializer_list<const char*> keys)
    {
        const UI::Rect area =
            Inside(scene, [&](Render& view) { return view.Ui().Panels().surface.fieldAreas.at(field); });
        // The interface's rectangles are fractions of the window with y pointing up, so the top
        // edge lies at 1 - Top() from above, and half the height further down is the middle of the
        // field.
        const float y = (1.0f - area.Top() + area.size.y / 2.0f) * kHeight;
        // Drags from just inside the right end to just inside the left, so that the selection
        // covers the whole text. The drag also ends with the button up, which Type needs before it
        // can wait for the keyboard.
        Drag({std::round(area.Right() * kWidth) - 1, y}, {area.Left() * kWidth + 2, y});
        Type(keys);
    }

    void CloseCoordinatePanel()
    {
        const UI::Rect panel = Inside(scene, [](Render& view) { return view.Ui().Panels().gnomonPanel.GetRect(); });
        // The close button is taken to be 12 pixels in from the panel's top right corner. The
        // panel is looked up each time, as its place depends on the layout.
        Click({panel.Right() * kWidth - 12, (1.0f - panel.Top()) * kHeight + 12});
    }

    Rgb ColorAt(const Picture& picture, const glm::dvec3& point) const
    {
        // PixelOf asks the camera as it is now, so the picture must have been taken since the
        // camera last moved.
        const glm::ivec2 pixel = PixelOf(point);
        return picture.At(pixel.x, pixel.y);
    }

    static constexpr MachineOrigin kAtZero{};
    ToolpathBuilder path;
};

MATCHER_P(IsColor, color, "")
{
    // Theme colours run from 0 to 1 and pixels from 0 to 255. Alpha is left out, and a distance
    // below 2 forgives the rounding of blended colours.
    return glm::distance(glm::vec3(arg[0], arg[1], arg[2]), 255.0f * glm::vec3(color)) < 2.0f;
}

TEST_F(Overlays, MeasuringBetweenTwoCornersGivesTheirDistance)
{
    OSV_Command(scene.view, Command::ToggleMeasure);
    EXPECT_TRUE(OSV_Question(scene.view, Question::Measuring));

    // Points of the toolpath are taken exactly, and a measuring click on one is no jump to it.
    Click(PixelOf({45, 0, 10}));
    // No click yet, only the cursor over the second point: from (45, 0, 10) to (45, 30, 10) is
    // exactly 30.
    Hover(PixelOf({45, 30, 10}));
    EXPECT_EQ(Measured(Label::Dist), 30.0) << "the end follows the cursor";
    Click(PixelOf({-45, 0, 10}));
    EXPECT_EQ(Measured(Label::Dist), 90.0);
    // The playback still stands at the end, where the constructor left it. Outside measuring, a
    // click on such a point would have moved it.
    EXPECT_EQ(PlaybackTime(), 1.0);

    // A drag turns the view, and a click on a panel is the panel's.
    const glm::dvec3 direction = ViewDirection();
    Drag({300, 500}, {320, 500});
    EXPECT_NE(ViewDirection(), direction);
    Click({100, 670});
    EXPECT_EQ(Measured(Label::Dist), 90.0);

    // Across the top face, aiming just inside its corners. A slanted pixel covers less than two pixel sizes of it.
    for (const Projection projection : {Projection::Orthographic, Projection::Perspective})
    {
        OSV_SetProjection(scene.view, projection);
        // Points are turned into pixels by the current camera, so the view is set and settled
        // again after the projection changes.
        Look(StandardView::Reset);
        // The previous measurement is complete, so this click begins a new one and the next click
        // ends it.
        Click(PixelOf({-29, -19, 0}));
        Click(PixelOf({29, 19, 0}));
        EXPECT_NEAR(Measured(Label::Dist), std::hypot(58.0, 38.0), 2.0 * PixelSize());
        EXPECT_NEAR(Measured(Label::FromZ), 0.0, PixelSize());
        EXPECT_NEAR(Measured(Label::ToZ), 0.0, PixelSize());
    }

    const Picture picture = scene.SettledPicture();
    picture.Save("measuring");
    const auto onArrow = [&](const Picture& shown)
    {
        // A straight line stays straight on screen in both projections, so the pixel halfway
        // between the two ends lies on the arrow, even if it is not the middle of the line in
        // space.
        const glm::ivec2 middle = (PixelOf({-29, -19, 0}) + PixelOf({29, 19, 0})) / 2;
        return shown.At(middle.x, middle.y);
    };
    EXPECT_THAT(onArrow(picture), IsColor(CurrentTheme().measureArrow));

    OSV_Command(scene.view, Command::ToggleMeasure);
    EXPECT_NE(onArrow(scene.SettledPicture()), onArrow(picture));
    EXPECT_TRUE(std::isnan(Measured(Label::Dist)));
}

TEST_F(Overlays, AMeasuringClickAfterRepaintsFindsTheSurfaceAsItIsNow)
{
    // From above, beside the slot's middle line, where no point of the toolpath is near.
    Look(StandardView::Top);
    OSV_Command(scene.view, Command::ToggleMeasure);
    const glm::ivec2 inSlot = PixelOf({10, 1, -5});
    const auto repaint = [&]
    {
        // Redraws with neither the stock nor the camera changed: whatever the view keeps from the
        // last full drawing for finding surfaces has to survive them.
        for (int i = 0; i < 3; ++i)
        {
            OSV_Command(scene.view, Command::Redraw);
            AwaitFrames(scene);
        }
    };

    const auto measureAt = [&](glm::ivec2 pixel)
    {
        // Repaints come before each click, so both the start and the end of the measurement are
        // looked up after frames in which nothing changed.
        repaint();
        Click(pixel);
        repaint();
        Click(pixel);
        return std::pair{Measured(Label::FromZ), Measured(Label::ToZ)};
    };

    // Uncut and cut again: each change of the stock, and then repaints of it alone, before the clicks.
    for (const auto& [position, floor] : {std::pair{0.0, 0.0}, {1.0, -5.0}})
    {
        scene.CutTo(position);
        Settle();
        const auto [from, to] = measureAt(inSlot);
        EXPECT_NEAR(from, floor, PixelSize()) << "at " << position;
        EXPECT_NEAR(to, floor, PixelSize()) << "at " << position;
    }

    // A stock shown again, with the camera as it was while it was hidden.
    OSV_Command(scene.view, Command::HideStock);
    Settle();
    repaint();
    OSV_Command(scene.view, Command::ShowStock);
    // This point lies beside the slot, so the height to be found is the top face.
    const auto [from, to] = measureAt(PixelOf({10, 10, 0}));
    EXPECT_NEAR(from, 0.0, PixelSize());
    EXPECT_NEAR(to, 0.0, PixelSize());
}

TEST_F(Overlays, EachRowOfTheCrossSectionMenuGivesItsModeAndCutsAwayItsSide)
{
    OSV_Command(scene.view, Command::HideInformation);
    ToggleMenu(kCrossSectionButton);
    // The row number is also the value of the mode, so the menu has to list the modes in the order
    // of the enum.
    for (int row = 0; row < 6; ++row)
    {
        Click(Row(kCrossSectionButton, row));
        EXPECT_EQ(OSV_GetCuttingPlane(scene.view).mode, static_cast<CuttingPlaneMode>(row));

        // The view is from +x, -y and +z. It shows the cut face when the half on its own side is gone.
        const int filled = scene.SettledPicture().Find({255, 212, 0}).count;
        // These rows take away the halves towards +x, -y and +z between them, which are the
        // viewer's sides. The other three leave the near half standing in front of the cut.
        const bool opened = row == 0 || row == 3 || row == 4;
        EXPECT_EQ(filled > 1000, opened) << "row " << row << ": " << filled;
    }

    Click(Icon(kCrossSectionButton));
    EXPECT_EQ(OSV_GetCuttingPlane(scene.view).mode, CuttingPlaneMode::Off);
    Click(Icon(kCrossSectionButton));
    // Switching on again returns to the mode used last, which is that of row 5, the final one in
    // the loop.
    EXPECT_EQ(OSV_GetCuttingPlane(scene.view).mode, CuttingPlaneMode::ZMinus);
    // Closing the panel by its own button has to switch the plane off as well, not just hide the
    // numbers.
    CloseCoordinatePanel();
    EXPECT_EQ(OSV_GetCuttingPlane(scene.view).mode, CuttingPlaneMode::Off);
}

TEST_F(Overlays, CutFacesTellStockFromPartAndLeaveTheSlotOpen)
{
    // The part reaches up into the slot, where the stock has been cut away.
    const std::vector<SimTriangle> box = BoxTriangles({-20, -12, -16}, {20, 12, -2});
    const GeometryRecord part{.kind = GeometryKind::Workpiece,
                              .color = {0.6f, 0.6f, 0.6f},
                              .id = u"part",
                              .triangles = box.data(),
                              .triangleCount = 12};
    OSV_CreateGeometries(scene.view, {&part, 1}, false);
    OSV_SetCuttingPlane(scene.view, {.mode = CuttingPlaneMode::XPlus, .clipGeometries = 1});
    scene.SettledPicture().Save("cross-section");

    Look(StandardView::Right);
    const ColorTheme theme = CurrentTheme();
    const Picture picture = scene.SettledPicture();
    // In order: y = -16 is outside the part's 12, so stock alone; z = -3.5 is above the slot's
    // floor, so part alone; at (-8, -13) the part lies inside the stock; and z = -1 is above the
    // part in the open slot.
    EXPECT_THAT(ColorAt(picture, {0, -16, -8}), IsColor(theme.cuttingPlaneSection1));
    EXPECT_THAT(ColorAt(picture, {0, -2, -3.5}), IsColor(theme.cuttingPlaneSection2));
    EXPECT_THAT(ColorAt(picture, {0, -8, -13}), IsColor(theme.cuttingPlaneSection3));
    // Nothing is cut here, so the background shows through the translucent plane, mixed by the
    // plane's own alpha.
    EXPECT_THAT(ColorAt(picture, {0, -2, -1}),
                IsColor(glm::mix(theme.background, glm::vec3(theme.cuttingPlane), theme.cuttingPlane.a)));

    // A cut face can be measured on.
    OSV_Command(scene.view, Command::ToggleMeasure);
    Click(PixelOf({0, -16, -8}));
    // Had the click gone through the cut face to something behind it, the x found would differ
    // from the plane's.
    EXPECT_NEAR(Measured(Label::FromX), PlanePosition().x, 0.01);

    OSV_SetCuttingPlane(scene.view, {.mode = CuttingPlaneMode::XPlus, .clipGeometries = 0});
    EXPECT_EQ(scene.SettledPicture().Find({140, 43, 247}).count, 0) << "the part is whole again";
}

TEST_F(Overlays, TypingMovesThePlaneAlongItsAxisAlone)
{
    OSV_SetCuttingPlane(scene.view, {.mode = CuttingPlaneMode::XPlus});
    Settle();
    const glm::dvec3 centre = PlanePosition();
    // A new plane starts in the middle of the stock, (0, 0, -10), apart from the rounding of the
    // stock to whole cells.
    EXPECT_LT(glm::distance(centre, {0, 0, -10}), scene.CellSize());

    Replace(0, {"1", "2", "period", "5", "Return"});
    // Field 0 is x. The other two coordinates are compared exactly, as typing one must not round
    // them.
    EXPECT_EQ(PlanePosition(), glm::dvec3(12.5, centre.y, centre.z));

    OSV_SetUnits(scene.view, 1);
    Replace(0, {"0", "period", "5", "Return"});
    // 0.5 inches are 12.7, compared as a float because the value passes through one: 12.7f is not
    // equal to 12.7 in double precision. The 12.5 above is exact in both.
    EXPECT_EQ(PlanePosition(), glm::dvec3(12.7f, centre.y, centre.z));
}

TEST_F(Overlays, ThePlanesGizmoDragsTurnsAndReversesItWhileTheViewStaysStill)
{
    OSV_SetCuttingPlane(scene.view, {.mode = CuttingPlaneMode::ZPlus});
    // With this setting a drag that the gizmo fails to catch moves the view sideways, which the
    // corner's pixel below would give away. A check of the direction would miss it.
    OSV_Command(scene.view, Command::DragPans);
    Settle();
    const glm::dvec3 centre = PlanePosition();
    const glm::ivec2 corner = PixelOf({30, 20, 0});
    const glm::dvec3 x(1, 0, 0);

    // Both ends are the same spot on the arrow, before and after a shift by 15, so the cursor
    // covers just the distance that the plane should move. Taking the x arrow also turns the plane
    // from z to x.
    Drag(OnArrow(centre, x), OnArrow(centre + 15.0 * x, x));
    EXPECT_EQ(OSV_GetCuttingPlane(scene.view).mode, CuttingPlaneMode::XPlus);
    EXPECT_LT(glm::distance(PlanePosition(), centre + 15.0 * x), 2.0 * PixelSize());
    EXPECT_EQ(PixelOf({30, 20, 0}), corner);

    // Press and release on one spot: without a movement in between, the arrow reverses the plane
    // instead of dragging it.
    Click(OnArrow(PlanePosition(), x));
    EXPECT_EQ(OSV_GetCuttingPlane(scene.view).mode, CuttingPlaneMode::XMinus);
}

TEST_F(Overlays, APlaneThatClipsTheGeometriesCoversAllOfThem)
{
    // A vice beside the stock, and no part.
    const std::vector<SimTriangle> box = BoxTriangles({40, -10, -20}, {70, 10, 5});
    const GeometryRecord vice{.kind = GeometryKind::Fixture,
                              .color = {0.6f, 0.6f, 0.6f},
                              .id = u"vice",
                              .triangles = box.data(),
                              .triangleCount = 12};
    const auto reach = [&](uint8_t clipGeometries)
    {
        OSV_SetCuttingPlane(scene.view, {.mode = CuttingPlaneMode::YPlus, .clipGeometries = clipGeometries});
        Settle();
        return Inside(scene, [](Render& view) { return view.Plane()->GetBounds().max.x; });
    };
    // Called for its effect: the plane already exists when the vice arrives, so its bounds have to
    // be brought up to date and not merely be right at the start.
    reach(0);
    OSV_CreateGeometries(scene.view, {&vice, 1}, false);
    // The stock ends at x = 30 and is 60 long: 30 + 60 / 4 = 45. The vice ends at 70, and the
    // longest of its sides of 30, 20 and 25 gives 70 + 30 / 4 = 77.5 in the next check.
    EXPECT_NEAR(reach(0), 45.0f, 1.0f); // the stock, to whole cells, with a quarter of its length
    EXPECT_NEAR(reach(1), 77.5f, 1e-3); // and the vice, with a quarter of its longest side
    scene.SettledPicture().Save("cross-section-of-the-vice");
}

TEST_F(Overlays, APlaneThatFollowsTheToolKeepsItsPlaceAndThenMovesWithIt)
{
    const auto planeX = [&] { return Inside(scene, [](Render& view) { return view.Plane()->Origin().x; }); };
    const auto seekToX = [&](double x)
    {
        // Move 2 cuts the slot from x = -45 to x = 45 in a straight line, so time is proportional
        // to x along it: x = 10 lies at 55 / 90, about 0.61 of the move.
        scene.CutTo(std::lerp(TimeOfMove(1), TimeOfMove(2), (x + 45.0) / 90.0));
        Settle();
    };

    // Without a machine the tool has no frame of its own to lend the plane.
    OSV_SetCuttingPlane(scene.view, {.mode = CuttingPlaneMode::XPlus, .followTool = 1});
    seekToX(10.0);
    const float still = planeX();
    seekToX(17.0);
    EXPECT_EQ(planeX(), still);
    OSV_SetCuttingPlane(scene.view, {.mode = CuttingPlaneMode::Off});

    MakeMill().LoadInto(scene.view);
    seekToX(10.0);
    OSV_SetCuttingPlane(scene.view, {.mode = CuttingPlaneMode::XPlus});
    const float before = planeX();

    // Changes followTool and nothing else on a plane that is already shown, so it must stay where
    // it is and take its present distance from the tool along.
    OSV_SetCuttingPlane(scene.view, {.mode = CuttingPlaneMode::XPlus, .followTool = 1});
    Settle();
    EXPECT_NEAR(planeX(), before, 1e-4);
    seekToX(17.0);
    // The tool went from x = 10 to x = 17, and the plane keeps its distance, so it moves by the
    // same 7.
    EXPECT_NEAR(planeX(), before + 7.0f, 1e-4);

    // Goes through Off with followTool set, so that the next plane starts afresh rather than
    // keeping the offset of the one before.
    OSV_SetCuttingPlane(scene.view, {.mode = CuttingPlaneMode::Off, .followTool = 1});
    OSV_SetCuttingPlane(scene.view, {.mode = CuttingPlaneMode::XPlus, .followTool = 1});
    Settle();
    EXPECT_NEAR(planeX(), 17.0f, 1e-4) << "it starts at the tip";
}

TEST_F(Overlays, TheWorkpieceIsPlacedByDraggingAndTypingAndTheHostHearsOfItOnce)
{
    OSV_SetCuttingPlane(scene.view, {.mode = CuttingPlaneMode::ZPlus});
    Settle();
    OSV_Command(scene.view, Command::BeginPlacingWorkpiece);
    Settle();
    EXPECT_EQ(OSV_GetCuttingPlane(scene.view).mode, CuttingPlaneMode::Off);

    // The arrow's spot at height 0 and the same spot at height 8, so the drag should lift the
    // workpiece by 8.
    Drag(OnArrow({0, 0, 0}, {0, 0, 1}), OnArrow({0, 0, 8}, {0, 0, 1}));
    const float z = OSV_GetMachineOrigin(scene.view).z;
    EXPECT_NEAR(z, 8.0f, 2.0 * PixelSize());
    Replace(1, {"minus", "3", "Return"});
    const MachineOrigin origin = OSV_GetMachineOrigin(scene.view);
    // Field 1 is y. The dragged z is expected back unchanged to the last bit, so typing into one
    // field must leave the others alone.
    EXPECT_EQ(glm::vec3(origin.x, origin.y, origin.z), glm::vec3(0.0f, -3.0f, z));
    scene.SettledPicture().Save("placing-workpiece");

    CloseCoordinatePanel();
    EXPECT_FALSE(OSV_Question(scene.view, Question::PlacingWorkpiece));
    EXPECT_TRUE(scene.events.WaitFor(ListenerCode::StockFinished));
    const PostedMessage moved{kTaskMessage, static_cast<uint64_t>(TaskKind::WorkpieceMoved), 0};
    // The workpiece moved twice, by the drag and by typing, but the host gets a single message for
    // the whole placing. The wait for the stock comes first, so that a late second message has
    // time to arrive.
    EXPECT_EQ(std::ranges::count(scene.window.Messages(), moved), 1);
}

TEST_F(Overlays, HoldingTheGizmosCentreSetsTheWorkpieceDownOnTheMachine)
{
    MakeMill().LoadInto(scene.view);
    // The command flips the setting, so it is sent only if the machine is not shown yet; otherwise
    // it would hide the table that the workpiece is to be set on.
    if (!OSV_Question(scene.view, Question::MachineShown))
        OSV_Command(scene.view, Command::ToggleMachine);
    OSV_Command(scene.view, Command::ToggleAxisSliders);
    OSV_Command(scene.view, Command::BeginPlacingWorkpiece);
    // A toolpath far above the table, ending at z = 101, which gives the position panel a known
    // height to check at the end.
    scene.Set(ToolpathBuilder().Tool("T1", {0, 0, 100}).Feed({0, 0, 101}));
    const MachineOrigin above{0, 0, 60};
    OSV_SetMachineOrigin(scene.view, &above);
    Look(StandardView::Reset);

    Press(PixelOf({0, 0, 60}));
    const glm::dvec3 onTable(40, -30, Example::kMillTableTop);
    // The button is still down from Press, so this moves the held workpiece to the table's surface
    // under the cursor, not along one of the arrows.
    Hover(PixelOf(onTable));
    AwaitFrames(scene, 6);
    Release();
    scene.SettledPicture().Save("placing-on-machine");
    const MachineOrigin origin = OSV_GetMachineOrigin(scene.view);
    EXPECT_LT(glm::distance(glm::dvec3(origin.x, origin.y, origin.z), onTable), 3.0 * PixelSize());
    // The tool stays where it is in the machine. With the workpiece at its old height of 60 the
    // panel would show 41.
    EXPECT_NEAR(Position(Label::Z), 101.0 - origin.z, 1e-3) << "the tool is given from the new origin";
}

TEST_F(Overlays, APointOfTheToolpathIsDescribedAndJumpedToUnlessTheStockHidesIt)
{
    // The constructor cut to the end, so with no point under the cursor the panel describes the
    // tool at (-45, 30, 10) in the second operation.
    EXPECT_EQ(Position(Label::X), -45.0);
    EXPECT_EQ(Position(Label::Operation), 20.0);

    Hover(PixelOf({45, 0, -5}));
    EXPECT_EQ(glm::dvec3(Position(Label::X), Position(Label::Y), Position(Label::Z)), glm::dvec3(45, 0, -5));
    EXPECT_EQ(Position(Label::Operation), 10.0);
    scene.SettledPicture().Save("hovering");

    // Over the interface the point stays as the cursor left it in the scene.
    const UI::Rect bar = Inside(scene, [](Render& view) { return view.Ui().Panels().toolbar.GetRect(); });
    Hover(glm::ivec2(bar.Right() * kWidth - 5, (1.0f - bar.Top()) * kHeight + 5));
    // Makes sure that the cursor really is over the interface, as the next check would otherwise
    // say nothing about it.
    ASSERT_TRUE(Inside(scene, [](Render& view) { return view.Ui().IsMouseOverUI(); }));
    EXPECT_EQ(Position(Label::X), 45.0);
    Click(PixelOf({45, 0, -5}));
    EXPECT_EQ(PlaybackTime(), TimeOfMove(2));
    ASSERT_TRUE(scene.events.WaitFor(ListenerCode::StockFinished));

    // The middle point is 15 below the top of a stock that is left uncut at position 0, so it is
    // buried. The click on it must neither jump nor describe it: time stays 0 and x stays at the
    // tool's 45.
    scene.Set(ToolpathBuilder().Tool("T1", {45, 0, 10}).Rapid({0, 0, -15}).Rapid({45, 0, 20}));
    scene.CutTo(0.0);
    Look(StandardView::Reset);
    Click(PixelOf({0, 0, -15}));
    EXPECT_EQ(PlaybackTime(), 0.0);
    EXPECT_EQ(Position(Label::X), 45.0);
}

TEST_F(Overlays, JumpButtonsAndTheOperationsListMoveThePlayback)
{
    const auto button = [](int offset) { return glm::ivec2(kWidth / 2 + offset, kHeight - 20 - 30); };
    // Each click goes on from where the last one ended, so the order matters: to the start, one
    // move on, another one on, one back to 1, on to the second operation at 4, to the end at 5 and
    // then to 0 again.
    const std::pair<int, int> offsetsAndMoves[] = {{-160, 0}, {0, 1}, {0, 2}, {-64, 1}, {64, 4}, {96, 5}, {-128, 0}};
    for (const auto& [offset, move] : offsetsAndMoves)
    {
        Click(button(offset));
        EXPECT_EQ(PlaybackTime(), TimeOfMove(move)) << "button at " << offset;
    }
    Hover({kWidth / 2, 300});
    const auto tooltip = [](int code) {
        return PostedMessage{kTaskMessage, static_cast<uint64_t>(TaskKind::Tooltip), code};
    };
    EXPECT_THAT(scene.window.Messages(), Contains(tooltip(13)));
    EXPECT_THAT(scene.window.Messages(), Contains(tooltip(8)));

    // The slider stands at its start before and after, and still the tool must move.
    OSV_Command(scene.view, Command::ToggleOperationsList);
    Settle();
    const UI::Rect list = Inside(scene, [](Render& view) { return view.Ui().Panels().operationsList.GetRect(); });
    // Counts upwards from the list's last line, whose middle is 12 pixels above the lower edge,
    // with 18 pixels to a line. Row 0 is thus the second operation.
    const auto row = [&](int fromLast)
    { return glm::ivec2(60, (1.0f - list.Bottom()) * kHeight - 12 - 18 * fromLast); };
    const auto visibility = [&]
    { return Inside(scene, [](Render& view) { return view.GetToolpath()->operationVisibility; }); };
    Click(row(0));
    EXPECT_EQ(Position(Label::X), 45.0);
    EXPECT_THAT(visibility(), ElementsAre(false, true));
    // With the first operation hidden, the start of the playback is the start of the second, move
    // 4 and not move 0.
    Click(button(-160));
    EXPECT_EQ(PlaybackTime(), TimeOfMove(4));

    Click(row(2));
    // Showing both operations again must not move the tool, although the toolpath now begins
    // earlier.
    EXPECT_EQ(PlaybackTime(), TimeOfMove(4));
    EXPECT_THAT(visibility(), ElementsAre(true, true));
}

TEST_F(Overlays, AZoomWindowLeadsToALocalStockOfFinerCells)
{
    OSV_Command(scene.view, Command::HideInformation);
    Look(StandardView::Top);
    const double wholeCellSize = scene.CellSize();
    const glm::dvec3 direction = ViewDirection();

    OSV_Command(scene.view, Command::ZoomWindow);
    // The command turns the next drag into the selection of a rectangle of 10 x 10, so the same
    // gesture no longer rotates the view.
    Drag(PixelOf({10, 5, 0}), PixelOf({20, -5, 0}));
    AwaitCamera();
    EXPECT_FALSE(OSV_Question(scene.view, Question::SelectingRectangle));
    EXPECT_LT(glm::distance(ViewDirection(), direction), 1e-6);
    // The rectangle is square and the window is wider than high, so the rectangle's height decides
    // the scale: 10 units from top to bottom.
    EXPECT_NEAR(PixelSize() * kHeight, 10.0, 0.3);

    // The window now shows 10 x 17.4 around (15, 0): the top, and the slot's floor.
    Click(Icon(kZoomButton));
    ASSERT_TRUE(OSV_Question(scene.view, Question::LocalStock));
    const AABB region = *Inside(scene, [](Render& view) { return view.Workspace().LocalStock(); });
    // What is visible lies between the top at z = 0 and the slot's floor at -5, hence the middle
    // at -2.5 and the height of 5 in the next check, which adds half a unit to each side length.
    EXPECT_LT(glm::distance(region.Center(), glm::vec3(15.0f, 0.0f, -2.5f)), 0.3f);
    EXPECT_LT(glm::distance(region.Size(), glm::vec3(17.4f, 10.0f, 5.0f) + 0.5f), 0.6f);
    EXPECT_LT(scene.CellSize(), wholeCellSize / 3.0);

    Click(Icon(kZoomButton));
    EXPECT_FALSE(OSV_Question(scene.view, Question::LocalStock));
    // Compared exactly: leaving the local stock has to restore the very cells of before, not
    // similar ones.
    EXPECT_EQ(scene.CellSize(), wholeCellSize);

    OSV_PanView(scene.view, 50.0, 0.0);
    OSV_Command(scene.view, Command::LocalStockOfView);
    Settle();
    EXPECT_FALSE(OSV_Question(scene.view, Question::LocalStock)) << "no stock is in view";

    // A return to the whole stock that a local stock of the view follows in the same frame is not lost to it.
    OSV_PanView(scene.view, -50.0, 0.0);
    OSV_Command(scene.view, Command::LocalStockOfView);
    Settle();
    ASSERT_TRUE(OSV_Question(scene.view, Question::LocalStock));
    OSV_PanView(scene.view, 50.0, 0.0);
    Settle();
    {
        // Holds the view while both commands are given, so that they reach it in the same frame.
        // The block's end lets it go on. If the second request simply replaced the first, it would
        // find no stock in view and the old local stock would remain.
        const HeldView held(scene);
        OSV_Command(scene.view, Command::WholeStock);
        OSV_Command(scene.view, Command::LocalStockOfView);
    }
    Settle();
    EXPECT_FALSE(OSV_Question(scene.view, Question::LocalStock)) << "no stock is in view";
}

} // namespace
} // namespace Testing
