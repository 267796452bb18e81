/// The host's numbered commands.
#include "Ostrel/render/Render.h"

#include "Ostrel/camera/Camera.h"
#include "Ostrel/host/ColorTheme.h"
#include "Ostrel/machine/Machine.h"
#include "Ostrel/render/steps/Panels.h"
#include "Ostrel/render/steps/Picking.h"
#include "Ostrel/stock/SimulationWorkspace.h"
#include "Ostrel/ui/UIManager.h"

namespace Ostrel
{
namespace
{

// The sign gives the direction: zooming in passes 2.0 to the camera and zooming out passes -2.0.
constexpr double kZoomSteps = 2.0;

} // namespace

// The command is first worked out on a copy of the record, and AdoptCommands then carries the
// difference into the view. The three Run functions come after that, so they read each switch as
// the command has left it, not as it was before.
void Render::RunCommand(Command command)
{
    // What the host reads back changes by the one rule that its readings follow too.
    const CommandRecord before = RecordCommands();
    CommandRecord after = before;
    ApplyCommand(command, after);
    AdoptCommands(before, after);

    // Each of these knows its own commands, and what follows from its own switches.
    RunInterfaceCommand(command);
    RunSimulationCommand(command);
    if (m_camera)
        RunCameraCommand(command);
    if (command == Command::Redraw)
        RequestRepaint();
    else
        RequestRedraw();
}

// Plain switches are set to the new record's answers whether they changed or not, since an
// unchanged answer writes back the value it was read from. What has an effect of its own, such as
// playing or measuring, runs only where the two records differ.
void Render::AdoptCommands(const CommandRecord& before, const CommandRecord& after)
{
    const auto changed = [&](Question question) { return before.Answer(question) != after.Answer(question); };
    // A question without a switch, or one whose switch has no place at the moment, yields null and
    // is passed over.
    for (uint32_t id = 0; id < CommandRecord::kQuestionCount; ++id)
        if (bool* value = FindSwitch(static_cast<Question>(id)))
            *value = after.answers[id];
    m_playback.running = after.simulationOn;

    UI::State& ui = *m_ui->Edit();
    if (changed(Question::Playing))
        after.Answer(Question::Playing) ? ui.playback.Play() : ui.playback.Stop();
    // Measuring is toggled and not set to a value, so this must be reached only when the answer
    // differs.
    if (changed(Question::Measuring))
    {
        ToggleMeasure({m_measure, *m_ui});
        RequestRedraw();
    }
    // Without a camera the drag mode, the rectangle, the placing of the workpiece and the horizon
    // all stay as they are, whatever the new record says.
    if (!m_camera)
        return;

    // Three answers stand for one mode. Zoom is tested before pan, and orbit is what remains, so
    // switching DragPans off with DragZooms off too gives Orbit.
    if (changed(Question::DragZooms) || changed(Question::DragPans) || changed(Question::DragRotates))
        m_camera->leftDragMode = after.Answer(Question::DragZooms)  ? LeftDragMode::Zoom
                                 : after.Answer(Question::DragPans) ? LeftDragMode::Pan
                                                                    : LeftDragMode::Orbit;
    // A selection already under way begins anew only when its purpose changes between zooming and
    // not zooming. Ending a selection is not done here.
    if (after.Answer(Question::SelectingRectangle) &&
        (changed(Question::SelectingRectangle) || before.rectangleZooms != after.rectangleZooms))
        BeginRectangle(after.rectangleZooms);
    m_placingWorkpiece = after.Answer(Question::PlacingWorkpiece);
    if (changed(Question::HorizonAligned))
        m_camera->SetAlignHorizon(after.Answer(Question::HorizonAligned));
}

void Render::RunInterfaceCommand(Command command)
{
    UI::State& ui = *m_ui->Edit();
    switch (command)
    {
    case Command::ShowInterface:
    case Command::HideInterface: ui.enabled = command == Command::ShowInterface; break;
    case Command::ShowInformation:
    case Command::HideInformation: ui.informationShown = command == Command::ShowInformation; break;
    case Command::DarkTheme:
    case Command::LightTheme:
        m_theme.Choose(command == Command::DarkTheme ? kDarkTheme : kLightTheme);
        ApplyColorTheme();
        break;
    // AdoptCommands has already written playbackPanelShown, so the position panel ends up in the
    // same state as the playback panel.
    case Command::TogglePlaybackPanel: ui.positionPanelShown = ui.playbackPanelShown; break;
    case Command::ToggleSections: m_playback.sectionsValid = false; break;
    case Command::ToggleOperationsList:
        // This reads the new state of the list: the selection is dropped when the command leaves
        // the list hidden, and kept when it leaves it shown.
        if (!ui.operationsListShown)
            m_ui->ClearListSelection();
        break;
    case Command::ToggleOperations:
        ShowOperations({GetToolpath(), Tools(), m_context.operationListsEnabled, *m_ui});
        break;
    default: break;
    }
}

void Render::RunSimulationCommand(Command command)
{
    switch (command)
    {
    case Command::RemoveStock:
        m_workspace->RemoveStock();
        m_ui->SetHasStock(false);
        // The comparison waits for the next stock, and the panel shows its settings as they are.
        PartsOf<CompareInUnits>(*this).ShowCompare();
        break;
    case Command::HoldStock:
    case Command::ReleaseStock: m_workspace->SetStockHold(command == Command::HoldStock); break;
    case Command::ResetStock: m_workspace->ResetStock(); break;
    case Command::ResetAxisTransformation: m_machine.ResetAxisTransformation(); break;
    case Command::ToggleSlotAxes: m_display.ChangeSlotAxes(); break;
    default: break;
    }
}

// The camera must exist, which RunCommand checks before calling. The two stock commands only leave
// a request here and cut nothing themselves.
void Render::RunCameraCommand(Command command)
{
    switch (command)
    {
    case Command::ZoomIn: m_camera->Zoom(kZoomSteps); break;
    case Command::ZoomOut: m_camera->Zoom(-kZoomSteps); break;
    case Command::LocalStockOfView: m_localStockRequest.AskVisibleArea(); break;
    case Command::WholeStock: m_localStockRequest.AskWholeStock(); break;
    default: break;
    }
}

} // namespace Ostrel
