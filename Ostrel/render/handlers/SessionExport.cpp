#include "Ostrel/render/Render.h"

#include "Ostrel/camera/Camera.h"
#include "Ostrel/camera/CuttingPlane.h"
#include "Ostrel/host/Dialogs.h"
#include "Ostrel/machine/Machine.h"
#include "Ostrel/render/ViewCollisions.h"
#include "Ostrel/session/Capture.h"
#include "Ostrel/session/SessionData.h"
#include "Ostrel/stock/SetupSimulation.h"
#include "Ostrel/stock/SimulationWorkspace.h"
#include "Ostrel/stock/StockMeshBuilder.h"
#include "Ostrel/ui/UIManager.h"

namespace Ostrel
{
namespace
{

/// Stores a record's leading bytes under consecutive keys.
template <class Record>
void StoreSwitches(SessionSettings& settings, SettingKey first, const Record& record,
                   std::size_t count = sizeof(Record))
{
    const auto bytes = Pack<sizeof record>(record);
    for (std::size_t i = 0; i < count; ++i)
        settings.bytes[static_cast<SettingKey>(static_cast<std::size_t>(first) + i)] = bytes[i];
}

} // namespace

void Render::CaptureSession(SessionData& session)
{
    CaptureJob(session);
    CaptureViewState(session);
    session.settings = CaptureSettings();
}

void Render::ExportSessionData(const std::filesystem::path& path)
{
    SessionData session;
    CaptureSession(session);

    // The snapshot is complete, so the view can go on while it is packed and written.
    const ViewLock::Released released(m_lock);
    session.Save(path);
}

bool Render::SaveSession(const std::filesystem::path& path)
{
    // The snapshot is all that needs the view, so a frame takes it; it is packed and written on the host's thread.
    SessionData session;
    if (!AskFrame([&](Render& view) { view.CaptureSession(session); }, Changes::Nothing))
        return false;
    session.Save(path);
    return true;
}

void Render::HandleSessionHotKey()
{
    if (m_context.leftControl != InputState::Held || !m_keyboard.IsDown(Platform::Key::S) ||
        !m_keyboard.IsDown(Platform::Key::E))
        return;

    std::filesystem::path path;
    {
        const ViewLock::Released released(m_lock);
        path = ShowSaveFileDialog("KORVA Simulation files", ".KorvaSimData", m_context.closing);
    }
    if (!path.empty())
        ExportSessionData(path);
}

void Render::CaptureJob(SessionData& session)
{
    if (GetToolpath())
        session.toolpath = CaptureToolpath(*GetToolpath());
    session.tools = CaptureToolTable(Tools());
    // What the host gave is kept also when it could not be read, so that the file shows why the machine was empty.
    // Only a view that was never given a machine has an empty record.
    if (m_machine.Model().WasGiven())
        session.machine = CaptureMachine(m_machine.Model());

    const std::vector<GeometryRecord> geometries = GetGeometries();
    session.geometries = CaptureGeometries(geometries, m_workspace->Geometries().ExportGeometries(geometries));
    if (const HostStockDefinition stock = GetStock(); stock.kind != StockKind::None)
        session.stocks = {CaptureStockDefinition(stock)};
}

void Render::CaptureViewState(SessionData& session)
{
    session.StoreUiLabels(m_context.labels);
    session.StoreThemeColors();
    session.StoreKeyBindings(m_bindings.List());
    session.questionFlags = CollectQuestionAnswers();
    if (m_camera)
        session.StoreCamera(*m_camera);
    if (m_cuttingPlane.Plane() && m_cuttingPlane.Plane()->enabled)
        session.cuttingPlane = CaptureCuttingPlane(GetCuttingPlane(), m_cuttingPlane.Plane()->Gizmo().position);

    if (const std::optional<glm::mat4>& turned = m_machine.AxisTransformation())
        session.viewBoxes[ViewBoxKey::AxisTransformation] = Pack<kViewBoxSize>(*turned);

    // The bounds are there once the host has given a stock or geometries, also after it has removed them all, and
    // empty while there is no stock mesh.
    const SimulationWorkspace& workspace = *m_workspace;
    if (workspace.IsInUse())
    {
        const SetupSimulation* setup = workspace.ActiveSetup();
        const AABB box = setup ? setup->Builder().GetMeshBounds() : AABB();
        const bool hasVolume = glm::all(glm::lessThan(box.min, box.max));
        session.viewBoxes[ViewBoxKey::StockBounds] = Pack<kViewBoxSize>(hasVolume ? box : AABB{});
    }
}

std::map<uint32_t, uint8_t> Render::CollectQuestionAnswers()
{
    QuestionFlagMap answers;
    for (uint32_t id = 0; id <= static_cast<uint32_t>(Question::LargeLines); ++id)
        answers[id] = Answer(static_cast<Question>(id));
    answers[static_cast<uint32_t>(Question::SlotAxesShown)] = Answer(Question::SlotAxesShown);
    return answers;
}

SessionSettings Render::CaptureSettings() const
{
    using enum SettingKey;
    const CollisionDetectionSettings collision = m_collisions->Settings();
    const StockCompareSettings compare = GetStockCompare();

    SessionSettings settings{
        .vectors = {{MachineOrigin, GetMachineOrigin()}},
        .integers = {{Units, static_cast<uint32_t>(m_units.Units())},
                     {CollisionMode, static_cast<uint32_t>(collision.mode)},
                     {StoppedSpindleMode, static_cast<uint32_t>(m_settings.Removal().stoppedSpindleMode)}},
        .doubles = {{PlaybackTime, m_ui->GetPlaybackTime()}},
        .floats = {{CollisionTolerance, collision.tolerance},
                   {CompareRange, compare.tolerance},
                   {StockToLeave, compare.offset}},
        .bytes = {{ReportAllCollisions, collision.reportAll},
                  {CollideHiddenParts, collision.collideHiddenParts},
                  {StockRemovalHostFlag, m_settings.Removal().hostFlag},
                  {CompareEnabled, compare.enabled},
                  {ToolAxisIsDirection, m_hints.toolAxisIsDirection}}};
    StoreSwitches(settings, FirstStockRemovalSwitch, m_settings.Removal(), offsetof(StockRemovalSettings, reserved0));
    StoreSwitches(settings, FirstStopCondition, m_host.GetStopConditions());
    StoreSwitches(settings, FirstCollisionHighlight, m_collisions->Highlight());
    return settings;
}

} // namespace Ostrel
