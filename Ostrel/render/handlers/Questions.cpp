/// The host's yes-or-no questions, and the switches that stand behind most of them.
#include "Ostrel/render/Render.h"

#include "Ostrel/camera/BoxRenderer.h"
#include "Ostrel/camera/Camera.h"
#include "Ostrel/machine/CollisionRun.h"
#include "Ostrel/machine/LimitEventChecker.h"
#include "Ostrel/machine/Machine.h"
#include "Ostrel/stock/EngineLink.h"
#include "Ostrel/stock/SetupSimulation.h"
#include "Ostrel/stock/SimulationWorkspace.h"
#include "Ostrel/toolpath/ToolpathRenderer.h"
#include "Ostrel/ui/UIManager.h"

namespace Ostrel
{

bool* Render::FindSwitch(Question question)
{
    UI::State& ui = *m_ui->Edit();
    const auto displayFlag = [this](bool ToolpathDisplayFlags::*flag)
    { return m_toolpathRenderer ? &(m_toolpathRenderer->flags.*flag) : nullptr; };

    switch (question)
    {
    case Question::MachineShown: return &ui.machineShown;
    case Question::ToolpathShown: return &ui.toolpathShown;
    case Question::StockShown: return &ui.stockShown;
    case Question::ToolShown: return &ui.toolShown;
    case Question::HolderShown: return &ui.holderShown;
    case Question::TrackingTool: return &ui.trackTool;
    case Question::Looping: return &ui.playback.loop;
    case Question::PlaybackPanelShown: return &ui.playbackPanelShown;
    case Question::AxisSlidersShown: return &ui.axisSlidersShown;
    case Question::OperationsListShown: return &ui.operationsListShown;
    case Question::StockColorsShown: return &ui.stockColorsShown;
    case Question::QualityPanelShown: return &ui.stockQualityShown;
    case Question::CompareColorsShown: return &ui.compareColorsShown;
    case Question::CollisionPanelShown: return &ui.collisionPanelShown;

    case Question::RapidMovesShown: return displayFlag(&ToolpathDisplayFlags::rapids);
    case Question::CuttingMovesShown: return displayFlag(&ToolpathDisplayFlags::feeds);
    case Question::PointsShown: return displayFlag(&ToolpathDisplayFlags::points);
    case Question::MoveHighlighted: return displayFlag(&ToolpathDisplayFlags::highlightMove);
    case Question::ArcsHighlighted: return displayFlag(&ToolpathDisplayFlags::arcColor);
    case Question::LargePoints: return displayFlag(&ToolpathDisplayFlags::largePoints);
    case Question::LargeLines: return displayFlag(&ToolpathDisplayFlags::thickLines);
    case Question::ToolVectorsShown: return displayFlag(&ToolpathDisplayFlags::toolVectors);
    case Question::BoundingBoxShown: return m_boxRenderer ? &m_boxRenderer->visible : nullptr;

    case Question::MachineAxesShown: return &m_machineAxesShown;
    case Question::WorkpieceAxesShown: return &m_workpieceAxesShown;
    case Question::SlotAxesShown: return &m_slotAxesShown;
    case Question::SectionsShown: return &m_playback.sectionsShown;
    case Question::OperationsEnabled: return &m_context.operationListsEnabled;
    default: return nullptr;
    }
}

void Render::Toggle(Question question)
{
    if (bool* value = FindSwitch(question))
        *value = !*value;
    RequestRedraw();
}

void Render::PublishReadings()
{
    if (!m_ui)
        return;
    const SettleOnExit settle{m_host.Requests(), std::exchange(m_appliedTasks, {})};
    const glm::vec3 suggestedOrigin = m_machine->GetKinematics().SuggestedOrigin();
    const CollisionDetectionSettings collisionDetection = m_checker->GetSettings();
    ViewReadings readings{.removal = GetStockRemovalSettings(),
                          .collisionDetection = collisionDetection,
                          .collisionHighlight = m_collision.highlight,
                          .cuttingPlane = GetCuttingPlane(),
                          .toolpathMode = ToolpathMode{m_ui->GetState().animationMode},
                          .geometryPrecision = GetGeometryPrecision(),
                          .millimetres = {.compare = m_stock.compare,
                                          .collisionTolerance = collisionDetection.tolerance,
                                          .machineOrigin = m_machineOrigin.value_or(suggestedOrigin),
                                          .defaultMachineOrigin = suggestedOrigin},
                          .hasCamera = m_camera != nullptr,
                          .hasStock = m_workspace->HasStock(),
                          .simulationOn = m_playback.running,
                          .qualityAllowed = m_ui->GetState().scene.stockQualityAllowed,
                          .stock = ReadStock()};
    readings.units = m_units;
    readings.ShowInUnits(m_unitFactor);
    for (uint32_t id = 0; id < ViewReadings::kQuestionCount; ++id)
    {
        readings.answers[id] = Answer(static_cast<Question>(id));
        readings.switches[id] = FindSwitch(static_cast<Question>(id)) != nullptr;
    }
    m_host.PublishReadings(readings);
    PublishTables();
}

bool Render::PublishedAnswer(Question question) const
{
    // The collision run ends on a thread of its own, and is asked for as soon as it has said so.
    if (question == Question::CollisionCheckRunning)
        return m_collisionRun->Active() == CollisionRun::Kind::Full;
    return m_host.Readings().Answer(question);
}

bool Render::Answer(Question question)
{
    if (const bool* value = FindSwitch(question))
        return *value;

    const LeftDragMode dragMode = m_camera ? m_camera->leftDragMode : LeftDragMode::Orbit;
    SetupSimulation* setup = m_workspace->Setup();
    switch (question)
    {
    case Question::HasMachine: return m_machine->WasGiven();
    case Question::SimulationRunning: return m_playback.running && m_workspace->HasStock();
    case Question::FixtureShown: return m_workspace->Geometries().HasShown(GeometryKind::Fixture);
    case Question::WorkpieceShown: return m_workspace->Geometries().HasShown(GeometryKind::Workpiece);
    case Question::CollisionCheckRunning: return m_collisionRun->Active() == CollisionRun::Kind::Full;
    case Question::Playing: return m_ui->IsPlaying();
    case Question::DragZooms: return dragMode == LeftDragMode::Zoom;
    case Question::DragPans: return dragMode == LeftDragMode::Pan;
    case Question::DragRotates: return dragMode == LeftDragMode::Orbit;
    case Question::ExportingSolid: return m_workspace->IsExporting();
    case Question::Measuring: return m_measure.on;
    case Question::PlacingWorkpiece: return m_placingWorkpiece;
    case Question::SelectingRectangle: return m_ui->GetState().selectionActive;
    case Question::LocalStock: return m_workspace->LocalStock().has_value();
    case Question::HorizonAligned: return m_camera && m_camera->alignHorizon;
    case Question::NotTurning: return setup && !QRX_API::IsTurningMode(setup->Current().Link()->Handle());

    // What a view that draws no toolpath says of it.
    case Question::RapidMovesShown:
    case Question::CuttingMovesShown:
    case Question::PointsShown: return true;
    default: return false;
    }
}

} // namespace Ostrel
