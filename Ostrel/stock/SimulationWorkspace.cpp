/*
 * Keeps one stock setup for a view and passes stock, cut, pose and drawing calls on to it. The
 * setup is built only when Update applies the first stock request, so the listener, sink, stop
 * token, removal settings and last motion are kept here too and handed over then. After that it
 * outlives its stock: removing the stock leaves it inactive, and calls that need a stock go
 * through ActiveSetup. Update applies the waiting request before it poses anything. Change flags
 * gather until a Take call reads and clears them.
 */
#include "Ostrel/stock/SimulationWorkspace.h"

#include "Ostrel/camera/Camera.h"
#include "Ostrel/kinematics/Kinematics.h"
#include "Ostrel/stock/SetupSimulation.h"
#include "Ostrel/stock/StockMeshBuilder.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Ostrel
{

SimulationWorkspace::SimulationWorkspace() = default;
SimulationWorkspace::~SimulationWorkspace() = default;

// Needs the render thread, because it destroys the setup. The listener, sink, stop token and
// removal settings stay.
void SimulationWorkspace::Shutdown()
{
    m_request.reset();
    m_setup.reset();
    m_geometries = {};
}

void SimulationWorkspace::SetStop(std::stop_token stop)
{
    m_stop = std::move(stop);
    if (m_setup)
        m_setup->SetStop(m_stop);
}

void SimulationWorkspace::SetListener(CallbackListener* listener)
{
    m_listener = listener;
    if (m_setup)
        m_setup->SetListener(listener);
}

void SimulationWorkspace::SetMessageSink(MessageSink sink)
{
    m_sink = std::move(sink);
    if (m_setup)
        m_setup->SetMessageSink(m_sink);
}

void SimulationWorkspace::SetStockRemovalSettings(const StockRemovalSettings& settings)
{
    m_removalSettings = settings;
    if (m_setup)
        m_setup->SetStockRemovalSettings(settings);
}

// Null both before the first stock and after RemoveStock, when the setup exists but is inactive.
SetupSimulation* SimulationWorkspace::ActiveSetup() const
{
    return m_setup && m_setup->IsActive() ? m_setup.get() : nullptr;
}

// ---- The stock

void SimulationWorkspace::SetStockDefinition(PendingStockRequest request)
{
    m_inUse = true;
    // Replaces a request still waiting, so of several made between two updates only the last is
    // built.
    m_request = std::move(request);
    if (m_setup)
        m_setup->ForgetPlayback();
}

const StockDefinition* SimulationWorkspace::GetStockDefinition() const
{
    // A waiting definition wins over the one in use, so a caller reads back what it has just set.
    if (m_request)
        return &m_request->definition;
    return m_setup ? &m_setup->Definition() : nullptr;
}

void SimulationWorkspace::ApplyRequest(const PendingStockRequest& request)
{
    if (!m_setup)
    {
        m_setup = std::make_unique<SetupSimulation>();
        m_setup->SetListener(m_listener);
        m_setup->SetMessageSink(m_sink);
        m_setup->SetStop(m_stop);
        m_setup->SetStockRemovalSettings(m_removalSettings);
        // A cut asked for while the first stock was still waiting is passed on once, now that
        // there is a setup to take it.
        if (std::exchange(m_cutRequestedEarly, false))
            m_setup->RequestCut();
    }

    StockDescription description(request.toolpathBounds, request.definition, m_setup->Description());
    // The fit has to come before the description is applied, since the setup sizes its grids from
    // the box.
    description.FitToToolpath(request.viewUnits, request.turningRadius);
    m_setup->ApplyStockDescription(description);
    m_changed = m_stockChanged = m_setupNeedsPosing = true;
}

void SimulationWorkspace::RemoveStock()
{
    if (!m_setup)
        return;
    m_setup->RemoveStock();
    // These events came from the stock just removed.
    m_cutEvents = {};
    m_changed = m_stockChanged = true;
}

void SimulationWorkspace::Recalculate()
{
    if (SetupSimulation* setup = ActiveSetup())
        setup->Recalculate();
    else
        RequestCut();
}

void SimulationWorkspace::ResetStock()
{
    if (SetupSimulation* setup = ActiveSetup())
        setup->ResetStock(false);
}

void SimulationWorkspace::SetStockHold(bool hold)
{
    if (m_setup)
        m_setup->SetStockHold(hold);
}

void SimulationWorkspace::SetLocalStock(const std::optional<Qrx::AABB>& region)
{
    if (m_setup)
        m_setup->SetIntersection(region);
    m_changed = true;
}

std::optional<Qrx::AABB> SimulationWorkspace::LocalStock() const
{
    return m_setup && m_setup->Description() ? m_setup->Description()->intersection : std::nullopt;
}

Qrx::AABB SimulationWorkspace::GetStockBounds() const
{
    SetupSimulation* setup = ActiveSetup();
    // In the coordinates of the moved stock, without the base transform that GetStockSceneBounds
    // adds.
    return setup ? setup->Current().GetGridBounds().Transformed(setup->StockTransform()) : Qrx::AABB();
}

Qrx::AABB SimulationWorkspace::GetStockSceneBounds() const
{
    SetupSimulation* setup = ActiveSetup();
    return setup ? setup->Current().GetGridBounds().Transformed(setup->DisplayTransform()) : Qrx::AABB();
}

Qrx::AABB SimulationWorkspace::GetVisibleStockBounds(const Camera& camera, const WindowRegion& region,
                                                     bool nearestOnly) const
{
    SetupSimulation* setup = ActiveSetup();
    if (!setup)
        return {};
    return GetVisibleBounds(camera, region, nearestOnly, setup->DisplayTransform(),
                            [&] { setup->Builder().Draw(camera, std::nullopt); });
}

bool SimulationWorkspace::IsExporting() const
{
    return m_setup && m_setup->Export().IsBusy();
}

// ---- The cut

void SimulationWorkspace::RequestCut()
{
    if (m_setup)
        m_setup->RequestCut();
    else
    {
        // Without a setup the call is remembered if a stock is on its way, and otherwise noted as
        // a cut without stock. That note is only ever added to here: a call with no request sets
        // it, and a second call after a request arrives sets m_cutRequestedEarly but leaves the
        // note standing.
        m_cutRequestedEarly = HasPendingRequest();
        m_cutWithoutStock |= !m_cutRequestedEarly;
    }
}

std::optional<StockSimulation::HostCutTicket> SimulationWorkspace::CutStock(CutRequest segments,
                                                                            const ToolAssembly& tool)
{
    if (SetupSimulation* setup = ActiveSetup())
        return setup->CutStock(segments, tool);
    m_cutWithoutStock = true;
    return std::nullopt;
}

bool SimulationWorkspace::IsHostCutOver(StockSimulation::HostCutTicket ticket) const
{
    // Without a setup no queued moves can be left, so the answer is true and a caller waiting on a
    // ticket is released.
    return !m_setup || m_setup->IsHostCutOver(ticket);
}

bool SimulationWorkspace::IsHostCutRefused(StockSimulation::HostCutTicket ticket) const
{
    return m_setup && m_setup->IsHostCutRefused(ticket);
}

void SimulationWorkspace::RepeatCutRequest()
{
    if (m_setup)
        m_setup->RepeatCutRequest();
}

void SimulationWorkspace::CancelCut()
{
    if (m_setup)
        m_setup->CancelCut();
}

bool SimulationWorkspace::IsCutting() const
{
    return m_setup && m_setup->IsCutting();
}

void SimulationWorkspace::InvalidateToolpath()
{
    // Nothing is lost without a setup, as a new one starts out needing both toolpath and tools.
    if (m_setup)
        m_setup->InvalidateToolpath();
}

void SimulationWorkspace::InvalidateTools()
{
    if (m_setup)
        m_setup->InvalidateTools();
}

void SimulationWorkspace::CollectCutResults()
{
    if (SetupSimulation* setup = ActiveSetup())
        setup->Elements().ConvertCuts(setup->Current().GetCutElementLists(), m_cutEvents);
}

bool SimulationWorkspace::CollectFinalCutResults()
{
    SetupSimulation* setup = ActiveSetup();
    if (!setup)
        return false;

    // The step comes first, so that contacts it finds are converted in the same call.
    const bool busy = setup->UpdateFinalRecord();
    if (setup->Final().TakeResultsChanged())
        setup->Elements().ConvertContacts(setup->Final().GetPartContacts(), m_cutEvents);
    return busy;
}

// ---- The frame

void SimulationWorkspace::Update(const Kinematics& kinematics, const glm::mat4& machinePlacement)
{
    m_geometries.Update(kinematics);
    // The request is taken out before it is applied, and the temporary lives until the call
    // returns. Posing follows because applying a request sets m_setupNeedsPosing.
    if (m_request)
        ApplyRequest(*std::exchange(m_request, std::nullopt));
    if (NeedsPosing())
        UpdateWorkpieceTransforms(kinematics, machinePlacement);
}

void SimulationWorkspace::ApplyMoveTransforms(const MotionTransforms& transforms)
{
    // Kept so that UpdateWorkpieceTransforms can repeat the move for a setup or geometry that
    // comes later.
    m_motion = transforms;
    if (m_setup)
        m_setup->ApplyMoveTransforms(transforms);
    m_geometries.ApplyMoveTransforms(transforms);
}

void SimulationWorkspace::UpdateWorkpieceTransforms(const Kinematics& kinematics, const glm::mat4& machinePlacement)
{
    // A new stock or geometry has not heard of the current move yet.
    ApplyMoveTransforms(m_motion);
    // The translation acts first, in table coordinates: with a workpiece origin of (10, 0, 0), the
    // stock's point (0, 0, 0) becomes (10, 0, 0) on the table, and then the table and machine
    // transforms apply.
    if (m_setup)
        m_setup->SetBaseTransform(
            glm::translate(machinePlacement * glm::mat4(kinematics.TableTransform()), kinematics.WorkpieceOrigin()));
    m_setupNeedsPosing = false;
    m_geometries.Pose(kinematics, machinePlacement);
}

void SimulationWorkspace::UpdateTargetPart(const StockCompareSettings& settings)
{
    if (!m_setup)
        return;

    // The part is prepared as soon as it is loaded, so that the first comparison need not wait for it.
    const MachinePart* part = m_geometries.TargetPart();
    // Comparison stays off without a part, even when the settings enable it.
    m_setup->SetCompareSettings({settings.enabled && part, settings.tolerance, settings.offset});
    // Offered on every call, since the setup passes over a part while it prepares another and
    // ignores one it already has.
    if (part)
        m_setup->SetTargetPart(part->sourceMesh->indexedMesh, part->baseTransform);
}

void SimulationWorkspace::DrawStock(const Camera& camera, const std::optional<SectionPlane>& section)
{
    SetupSimulation* setup = ActiveSetup();
    // A section cuts the mesh, which the Lucidra image of the whole stock cannot show.
    if (setup && !setup->Current().RenderLucidraView(camera, section.has_value()))
        setup->Builder().Draw(camera, section);
}

bool SimulationWorkspace::TakeChanged()
{
    // Each source is read with |= rather than ||, so all of them are cleared even when the first
    // has changed. Otherwise one change would be reported again on the next call.
    bool changed = std::exchange(m_changed, false);
    changed |= m_geometries.TakeChanged();
    if (m_setup)
    {
        changed |= m_setup->Builder().TakeChanged();
        changed |= QRX_API::AcknowledgeResults(m_setup->Current().Link()->Handle());
    }
    return changed;
}

bool SimulationWorkspace::TakeStockChanged()
{
    // Read into a variable first, because || would skip it whenever m_stockChanged is set and the
    // shape change would then surface a call late.
    const bool shapesChanged = m_geometries.TakeShapesChanged();
    return std::exchange(m_stockChanged, false) || shapesChanged;
}

} // namespace Ostrel
