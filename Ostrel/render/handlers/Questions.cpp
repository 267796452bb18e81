/// The host's yes-or-no questions, and the switches that stand behind most of them.
#include "Ostrel/render/Render.h"
#include "Ostrel/render/Switches.h"

#include "Ostrel/camera/BoxRenderer.h"
#include "Ostrel/camera/Camera.h"
#include "Ostrel/machine/Machine.h"
#include "Ostrel/render/ViewCollisions.h"
#include "Ostrel/stock/EngineLink.h"
#include "Ostrel/stock/SetupSimulation.h"
#include "Ostrel/stock/SimulationWorkspace.h"
#include "Ostrel/toolpath/ToolpathRenderer.h"
#include "Ostrel/ui/UIManager.h"

namespace Ostrel
{
namespace
{

/// A switch of how the toolpath is drawn, which has no place without the renderer.
bool* FlagOf(ToolpathRenderer* renderer, bool ToolpathDisplayFlags::*flag)
{
    // The address points into the renderer's own flags, so it holds only as long as that renderer
    // does and should be looked up anew for each use.
    return renderer ? &(renderer->flags.*flag) : nullptr;
}

} // namespace

// Each row ties a question to the host command and the interface item that flip it, and to a
// function that finds the bool behind it. Rows hold functions and not addresses because the bools
// belong to one view, and some of them to renderers that may be absent. A row without a host
// command has nullopt, as StockShown does, and a row without an interface item has
// UICommand::None.
std::span<const Switch> Switches()
{
    // In a hidden view the toolpath and its box have no renderer, and so those switches have no place.
    static constexpr Switch kSwitches[] = {
        {Question::MachineShown, Command::ToggleMachine, UICommand::None,
         [](Render& view) { return &view.m_ui->Edit()->machineShown; }},
        {Question::ToolpathShown, Command::ToggleToolpath, UICommand::None,
         [](Render& view) { return &view.m_ui->Edit()->toolpathShown; }},
        {Question::StockShown, std::nullopt, UICommand::None,
         [](Render& view) { return &view.m_ui->Edit()->stockShown; }},
        {Question::ToolShown, Command::ToggleTool, UICommand::ShowTool,
         [](Render& view) { return &view.m_ui->Edit()->toolShown; }},
        {Question::HolderShown, Command::ToggleHolder, UICommand::ShowHolder,
         [](Render& view) { return &view.m_ui->Edit()->holderShown; }},
        {Question::TrackingTool, Command::ToggleTrackTool, UICommand::TrackTool,
         [](Render& view) { return &view.m_ui->Edit()->trackTool; }},
        {Question::Looping, Command::ToggleLoop, UICommand::LoopSimulation,
         [](Render& view) { return &view.m_ui->Edit()->playback.loop; }},
        {Question::PlaybackPanelShown, Command::TogglePlaybackPanel, UICommand::None,
         [](Render& view) { return &view.m_ui->Edit()->playbackPanelShown; }},
        {Question::AxisSlidersShown, Command::ToggleAxisSliders, UICommand::None,
         [](Render& view) { return &view.m_ui->Edit()->axisSlidersShown; }},
        {Question::OperationsListShown, Command::ToggleOperationsList, UICommand::None,
         [](Render& view) { return &view.m_ui->Edit()->operationsListShown; }},
        {Question::StockColorsShown, Command::ToggleStockColors, UICommand::None,
         [](Render& view) { return &view.m_ui->Edit()->stockColorsShown; }},
        {Question::QualityPanelShown, Command::ToggleQualityPanel, UICommand::None,
         [](Render& view) { return &view.m_ui->Edit()->stockQualityShown; }},
        {Question::CompareColorsShown, Command::ToggleCompareColors, UICommand::None,
         [](Render& view) { return &view.m_ui->Edit()->compareColorsShown; }},
        {Question::CollisionPanelShown, Command::ToggleCollisionPanel, UICommand::None,
         [](Render& view) { return &view.m_ui->Edit()->collisionPanelShown; }},

        {Question::RapidMovesShown, Command::ToggleRapidMoves, UICommand::ShowRapidMoves,
         [](Render& view) { return FlagOf(view.m_toolpath.Renderer(), &ToolpathDisplayFlags::rapids); }},
        {Question::CuttingMovesShown, Command::ToggleCuttingMoves, UICommand::ShowCuttingMoves,
         [](Render& view) { return FlagOf(view.m_toolpath.Renderer(), &ToolpathDisplayFlags::feeds); }},
        {Question::PointsShown, Command::TogglePoints, UICommand::ShowPoints,
         [](Render& view) { return FlagOf(view.m_toolpath.Renderer(), &ToolpathDisplayFlags::points); }},
        {Question::MoveHighlighted, Command::ToggleMoveHighlight, UICommand::HighlightElements,
         [](Render& view) { return FlagOf(view.m_toolpath.Renderer(), &ToolpathDisplayFlags::highlightMove); }},
        {Question::ArcsHighlighted, Command::ToggleArcHighlight, UICommand::HighlightArcs,
         [](Render& view) { return FlagOf(view.m_toolpath.Renderer(), &ToolpathDisplayFlags::arcColor); }},
        {Question::LargePoints, Command::ToggleLargePoints, UICommand::None,
         [](Render& view) { return FlagOf(view.m_toolpath.Renderer(), &ToolpathDisplayFlags::largePoints); }},
        {Question::LargeLines, Command::ToggleLargeLines, UICommand::None,
         [](Render& view) { return FlagOf(view.m_toolpath.Renderer(), &ToolpathDisplayFlags::thickLines); }},
        {Question::ToolVectorsShown, Command::ToggleToolVectors, UICommand::ShowToolVectors,
         [](Render& view) { return FlagOf(view.m_toolpath.Renderer(), &ToolpathDisplayFlags::toolVectors); }},
        {Question::BoundingBoxShown, Command::ToggleBoundingBox, UICommand::ShowBoundingBox,
         [](Render& view) { return view.m_boxRenderer ? &view.m_boxRenderer->visible : nullptr; }},

        {Question::MachineAxesShown, Command::ToggleMachineAxes, UICommand::None,
         [](Render& view) { return &view.m_display.MachineAxesShown(); }},
        {Question::WorkpieceAxesShown, Command::ToggleWorkpieceAxes, UICommand::None,
         [](Render& view) { return &view.m_display.WorkpieceAxesShown(); }},
        {Question::SlotAxesShown, Command::ToggleSlotAxes, UICommand::None,
         [](Render& view) { return &view.m_display.SlotAxesShown(); }},
        {Question::SectionsShown, Command::ToggleSections, UICommand::None,
         [](Render& view) { return &view.m_playback.sectionsShown; }},
        {Question::OperationsEnabled, Command::ToggleOperations, UICommand::None,
         [](Render& view) { return &view.m_context.operationListsEnabled; }},
    };
    // The table is static, so the span and the row pointers that the lookups below hand out stay
    // valid after the call.
    return kSwitches;
}

namespace
{

// Action is deduced both from the value and from the field, so the two must have exactly the same
// type. The search is linear and the first matching row wins, which means a value shared by
// several rows finds only the first of them.
template <class Action>
const Switch* FindIn(Action action, Action Switch::*field)
{
    const std::span<const Switch> switches = Switches();
    const auto found = std::ranges::find(switches, action, field);
    return found == switches.end() ? nullptr : &*found;
}

} // namespace

const Switch* SwitchAnswering(Question question)
{
    return FindIn(question, &Switch::question);
}

const Switch* SwitchFlippedBy(Command command)
{
    // The command is wrapped because the field is an optional. A row with nullopt never equals a
    // wrapped command, so StockShown cannot be found this way.
    return FindIn(std::optional(command), &Switch::command);
}

const Switch* SwitchFlippedBy(UICommand item)
{
    // Many rows carry None, and searching for it would return the first of them, MachineShown.
    return item == UICommand::None ? nullptr : FindIn(item, &Switch::item);
}

// Null has two meanings here: the question has no row in the table, or its row has no place in
// this view just now, as PointsShown without a toolpath renderer. Callers treat both alike.
bool* Render::FindSwitch(Question question)
{
    const Switch* found = SwitchAnswering(question);
    return found ? found->find(*this) : nullptr;
}

// The redraw is requested even when no switch was found and nothing was flipped.
void Render::Toggle(Question question)
{
    if (bool* value = FindSwitch(question))
        *value = !*value;
    RequestRedraw();
}

void Render::PublishReadings()
{
    // Returning before the exchange below leaves m_appliedTasks untouched for a later call.
    if (!m_ui)
        return;
    // The tasks applied are settled once what they changed is published, or found published already.
    const SettleOnExit settle{m_host.Requests(), std::exchange(m_appliedTasks, {})};
    // The settle object above lives until the function is left, so its destructor runs after both
    // the readings and the tables are published, and also if one of them throws. The exchange has
    // emptied m_appliedTasks, so the next call does not count the same tasks again.
    m_host.PublishReadings(ReadView());
    PublishTables();
}

// Gathers everything the host may read back into one value, so that PublishReadings hands it over
// in a single step. The lengths under millimetres are filled in unconverted.
ViewReadings Render::ReadView()
{
    // Read once and used twice: as the default origin, and as what Shown falls back on. With no
    // origin set, both readings are therefore equal.
    const glm::vec3 suggestedOrigin = m_machine.Model().GetKinematics().SuggestedOrigin();
    const CollisionDetectionSettings collisionDetection = m_collisions->Checker().GetSettings();
    ViewReadings readings{.commands = RecordCommands(),
                          .removal = GetStockRemovalSettings(),
                          .collisionDetection = collisionDetection,
                          .collisionHighlight = m_collisions->Highlight(),
                          .cuttingPlane = GetCuttingPlane(),
                          .toolpathMode = ToolpathMode{m_ui->GetState().animationMode},
                          .geometryPrecision = m_units.GeometryPrecision(),
                          .millimetres = {.compare = m_settings.Compare(),
                                          .collisionTolerance = collisionDetection.tolerance,
                                          .machineOrigin = m_origin.Shown(suggestedOrigin),
                                          .defaultMachineOrigin = suggestedOrigin},
                          .stock = ReadStock()};
    readings.units = m_units.Units();
    // The conversion comes last because it works on the finished readings, whose millimetre values
    // must already be in place.
    readings.ShowInUnits(m_units.MillimetresPerUnit());
    return readings;
}

// The same record serves two uses: RunCommand takes it as the state before a command, and ReadView
// passes it on to the host. It holds simulationOn as the raw m_playback.running, since
// AdoptCommands writes that field straight back, while the answer to SimulationRunning also takes
// the stock into account.
CommandRecord Render::RecordCommands()
{
    CommandRecord record{.hasCamera = m_camera != nullptr,
                         .hasStock = m_workspace->HasStock(),
                         .qualityAllowed = m_ui->GetState().scene.stockQualityAllowed,
                         .simulationOn = m_playback.running,
                         .rectangleZooms = m_rectangleZooms};
    // Both arrays are indexed by the question's number, so the questions must be numbered from 0
    // to kQuestionCount - 1 without gaps.
    for (uint32_t id = 0; id < CommandRecord::kQuestionCount; ++id)
    {
        record.answers[id] = Answer(static_cast<Question>(id));
        // Kept apart from the answer because the answer does not show it: without a toolpath
        // renderer PointsShown answers true and yet has no switch to flip.
        record.switches[id] = FindSwitch(static_cast<Question>(id)) != nullptr;
    }
    return record;
}

// Answers from the readings last published, and so may lag behind the view until the next
// PublishReadings. Answer, in contrast, looks at the view itself.
bool Render::PublishedAnswer(Question question) const
{
    // The collision run ends on a thread of its own, and is asked for as soon as it has said so.
    if (question == Question::CollisionCheckRunning)
        return m_collisions->Run().Active() == CollisionRun::Kind::Full;
    return m_host.Readings().Answer(question);
}

// A switch that has its place answers for itself. The cases below are thus reached by questions
// that have no switch, and by those whose switch has no place at the moment.
bool Render::Answer(Question question)
{
    if (const bool* value = FindSwitch(question))
        return *value;

    // Without a camera the mode counts as Orbit, so DragRotates answers true and the other two
    // false.
    const LeftDragMode dragMode = m_camera ? m_camera->leftDragMode : LeftDragMode::Orbit;
    // May be null, which the NotTurning case has to test before it follows the pointer.
    SetupSimulation* setup = m_workspace->Setup();
    switch (question)
    {
    case Question::HasMachine: return m_machine.Model().WasGiven();
    // The answer depends on the stock as well as on the running flag, so it can differ from the
    // simulationOn that RecordCommands stores.
    case Question::SimulationRunning: return SimulationRuns(m_playback.running, m_workspace->HasStock());
    case Question::FixtureShown: return m_workspace->Geometries().HasShown(GeometryKind::Fixture);
    case Question::WorkpieceShown: return m_workspace->Geometries().HasShown(GeometryKind::Workpiece);
    case Question::CollisionCheckRunning: return m_collisions->Run().Active() == CollisionRun::Kind::Full;
    // Playing, Measuring, PlacingWorkpiece, SelectingRectangle, HorizonAligned and the drag modes
    // have no row in the switch table. A change of them reaches the view through the separate
    // steps of AdoptCommands.
    case Question::Playing: return m_ui->IsPlaying();
    case Question::DragZooms: return dragMode == LeftDragMode::Zoom;
    case Question::DragPans: return dragMode == LeftDragMode::Pan;
    case Question::DragRotates: return dragMode == LeftDragMode::Orbit;
    case Question::ExportingSolid: return m_workspace->IsExporting();
    case Question::Measuring: return m_measure.IsOn();
    case Question::PlacingWorkpiece: return m_placingWorkpiece;
    case Question::SelectingRectangle: return m_ui->GetState().selectionActive;
    // What the frame applied, not what the host asked: a local stock of the visible area is bounded by the picture
    // that the frame draws, and one asked for while no stock is in view leaves the stock as it was.
    case Question::LocalStock: return m_workspace->LocalStock().has_value();
    case Question::HorizonAligned: return m_camera && m_camera->alignHorizon;
    // False stands for a turning setup and also for no setup at all, so it does not prove that the
    // view is turning.
    case Question::NotTurning: return setup && !QRX_API::IsTurningMode(setup->Current().Link()->Handle());

    // What a view that draws no toolpath says of it.
    case Question::RapidMovesShown:
    // With a renderer these three were already answered by their flags above, so the constant
    // applies only without one.
    case Question::CuttingMovesShown:
    case Question::PointsShown: return true;
    // Other switches without a place end here too, for example MoveHighlighted without a toolpath
    // renderer or BoundingBoxShown without a box renderer. A question added without a switch or a
    // case also answers false.
    default: return false;
    }
}

} // namespace Ostrel
