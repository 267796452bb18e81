/// The host's numbered commands.
#include "Ostrel/render/Render.h"

#include "Ostrel/camera/Camera.h"
#include "Ostrel/host/ColorTheme.h"
#include "Ostrel/machine/Machine.h"
#include "Ostrel/stock/SimulationWorkspace.h"
#include "Ostrel/ui/UIManager.h"

namespace Ostrel
{
namespace
{

constexpr double kZoomSteps = 2.0;

} // namespace

void Render::RunCommand(Command command)
{
    if (const Switch* flipped = SwitchFlippedBy(command))
        Toggle(flipped->question);

    // Each of these knows its own commands, and what follows from its own switches.
    RunInterfaceCommand(command);
    RunSimulationCommand(command);
    if (m_camera)
        RunCameraCommand(command);
    RequestRedraw();
}

void Render::RunInterfaceCommand(Command command)
{
    UI::State& ui = *m_ui->Edit();
    switch (command)
    {
    case Command::ShowStock:
    case Command::HideStock: ui.stockShown = command == Command::ShowStock; break;
    case Command::ShowInterface:
    case Command::HideInterface: ui.enabled = command == Command::ShowInterface; break;
    case Command::ShowInformation:
    case Command::HideInformation: ui.informationShown = command == Command::ShowInformation; break;
    case Command::DarkTheme:
    case Command::LightTheme:
        m_theme = command == Command::DarkTheme ? kDarkTheme : kLightTheme;
        ApplyColorTheme();
        break;
    case Command::ToggleMeasure: ToggleMeasure(); break;
    case Command::Play: ui.playback.Play(); break;
    case Command::Stop: ui.playback.Stop(); break;
    case Command::TogglePlaybackPanel: ui.positionPanelShown = ui.playbackPanelShown; break;
    case Command::ToggleSections: m_playback.sectionsValid = false; break;
    case Command::ToggleQualityPanel:
        ui.stockQualityShown &= m_workspace->HasStock() && ui.scene.stockQualityAllowed;
        break;
    case Command::ToggleOperationsList:
        if (!ui.operationsListShown)
            m_ui->ClearListSelection();
        break;
    case Command::ToggleOperations: ShowOperations(); break;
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
        SetStockCompare(GetStockCompare());
        break;
    case Command::RunSimulation: m_playback.running = true; break;
    case Command::ToggleSimulation: m_playback.running = !m_playback.running; break;
    case Command::HoldStock:
    case Command::ReleaseStock: m_workspace->SetStockHold(command == Command::HoldStock); break;
    case Command::ResetStock: m_workspace->ResetStock(); break;
    case Command::ResetAxisTransformation:
        m_machine->ResetAxisTransformation();
        m_axisTransformation.reset();
        break;
    case Command::ToggleSlotAxes: m_slotAxesChanged = true; break;
    default: break;
    }
}

void Render::RunCameraCommand(Command command)
{
    switch (command)
    {
    case Command::ZoomIn: m_camera->Zoom(kZoomSteps); break;
    case Command::ZoomOut: m_camera->Zoom(-kZoomSteps); break;
    case Command::DragZooms: m_camera->leftDragMode = LeftDragMode::Zoom; break;
    case Command::DragPans: m_camera->leftDragMode = LeftDragMode::Pan; break;
    case Command::DragRotates: m_camera->leftDragMode = LeftDragMode::Orbit; break;
    case Command::ZoomWindow:
    case Command::SelectRectangle: BeginRectangle(command == Command::ZoomWindow); break;
    case Command::LocalStockOfView: m_localStockRequest = LocalStockRequest::VisibleArea; break;
    case Command::WholeStock: m_localStockRequest = LocalStockRequest::WholeStock; break;
    case Command::BeginPlacingWorkpiece:
    case Command::EndPlacingWorkpiece: m_placingWorkpiece = command == Command::BeginPlacingWorkpiece; break;
    case Command::ToggleAlignHorizon: m_camera->SetAlignHorizon(!m_camera->alignHorizon); break;
    default: break;
    }
}

} // namespace Ostrel
