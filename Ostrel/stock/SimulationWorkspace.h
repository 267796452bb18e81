#pragma once

#include "Ostrel/host/MessageSink.h"
#include "Ostrel/machine/CutEventBundle.h"
#include "Ostrel/stock/HostGeometries.h"
#include "Ostrel/stock/StockDefinition.h"
#include "Ostrel/stock/StockSimulation.h"
#include "Ostrel/stock/VisibleBounds.h"
#include "Ostrel/toolpath/MotionTrack.h"

#include <memory>
#include <optional>
#include <utility>

namespace Ostrel
{

class CallbackListener;
class SetupSimulation;
class ToolAssembly;

/// A stock that the host has asked for and the render thread has not yet built.
struct PendingStockRequest
{
    StockDefinition definition;
    double turningRadius = 0.0;
    Qrx::AABB toolpathBounds;
    std::uint32_t viewUnits = 0;
};

/// Everything that a view's stock simulation needs besides tools, toolpath and machine: the host's geometries, and the
/// setup, which exists from the first stock on.
///
/// Used under the view lock. Only the members marked "render thread" do GL work. Those that concern the setup do
/// nothing without one, so the view can call them at any time.
class SimulationWorkspace
{
public:
    SimulationWorkspace();
    ~SimulationWorkspace();

    /// Render thread, before its context goes: ends all threads and drops the setup and the geometries.
    void Shutdown();

    void SetListener(CallbackListener* listener);
    void SetMessageSink(MessageSink sink);
    /// Ends the cuts under way at their next batch once requested: when the view closes.
    void SetStop(std::stop_token stop);
    void SetStockRemovalSettings(const StockRemovalSettings& settings);

    HostGeometries& Geometries() { return m_geometries; }
    const HostGeometries& Geometries() const { return m_geometries; }

    /// Whether the host has asked for a stock or handed over geometries, at any time: from then on the view holds a
    /// scene of them, and a session records its stock's bounds, empty when there is no stock mesh.
    bool IsInUse() const { return m_inUse; }
    void MarkInUse() { m_inUse = true; }

    /// Null until the first stock has been applied.
    SetupSimulation* Setup() const { return m_setup.get(); }

    /// The setup while it has a stock, else null.
    SetupSimulation* ActiveSetup() const;
    bool HasStock() const { return ActiveSetup() != nullptr; }

    // ---- The stock

    /// The next `Update` applies the request, unless a newer one replaces it.
    void SetStockDefinition(PendingStockRequest request);
    bool HasPendingRequest() const { return m_request.has_value(); }

    /// The pending definition, else the setup's; null without either.
    const StockDefinition* GetStockDefinition() const;

    void RemoveStock();

    /// Cuts the stock anew up to the playback position, which is a requested cut.
    void Recalculate();

    /// Back to the uncut stock, until the next playback position.
    void ResetStock();

    /// While it is on, playback does not move the stock.
    void SetStockHold(bool hold);

    /// Render thread. Simulates only `region`, in toolpath coordinates, at full resolution; or the whole stock again.
    void SetLocalStock(const std::optional<Qrx::AABB>& region);
    std::optional<Qrx::AABB> LocalStock() const;

    /// Around the grid of the stock, relative to the workpiece origin; empty without a stock.
    Qrx::AABB GetStockBounds() const;

    /// The same in the scene.
    Qrx::AABB GetStockSceneBounds() const;

    /// Render thread. Around the part of the stock that the camera sees, as `SetLocalStock` takes it.
    Qrx::AABB GetVisibleStockBounds(const Camera& camera, const WindowRegion& region, bool nearestOnly) const;

    bool IsExporting() const;

    // ---- The cut

    /// The playback position has changed: the stock is to follow, and listener code 17 tells when it has.
    void RequestCut();

    /// The host asked for the position that it already had. That is a request only if the stock has left it since.
    void RepeatCutRequest();

    void CancelCut();

    /// Whether a requested cut has not been reported yet.
    bool IsCutting() const;

    /// Queues the host's moves for the stock; the ticket tells when they are over. None without a stock: then the
    /// request is over at once.
    std::optional<StockSimulation::HostCutTicket> CutStock(CutRequest segments, const ToolAssembly& tool);

    /// The host's moves of `ticket` are cut, or cancelled, or their stock was reset, replaced or removed.
    bool IsHostCutOver(StockSimulation::HostCutTicket ticket) const;

    /// The host's moves of `ticket` were refused, and the stock is cut without them.
    bool IsHostCutRefused(StockSimulation::HostCutTicket ticket) const;

    /// True, once, when a cut was asked for while there was no stock to cut: that request is over.
    bool TakeCutWithoutStock() { return std::exchange(m_cutWithoutStock, false); }

    /// The setup is to take the toolpath, or the tools, again.
    void InvalidateToolpath();
    void InvalidateTools();

    // ---- What the cuts ran into

    /// Render thread. Reads which rapid and spindle-stopped moves have removed material so far during playback.
    void CollectCutResults();

    /// Those moves, and where the non-cutting tool parts touch the stock as far as that has been computed.
    const CutEventLists& CutEvents() const { return m_cutEvents; }

    // ---- The frame (render thread)

    /// Applies a pending stock request and brings the geometries up to date. `machinePlacement` takes machine
    /// coordinates to the scene.
    void Update(const Kinematics& kinematics, const glm::mat4& machinePlacement);

    /// Moves stock and geometries as the toolpath's motion track says for the current move.
    void ApplyMoveTransforms(const MotionTransforms& transforms);

    /// Places stock and geometries on the posed machine. Any thread.
    void UpdateWorkpieceTransforms(const Kinematics& kinematics, const glm::mat4& machinePlacement);
    bool NeedsPosing() const { return m_setupNeedsPosing || m_geometries.NeedsPosing(); }

    /// Compares the stock with the first workpiece, if the settings ask for it and there is one. In millimetres.
    void UpdateTargetPart(const StockCompareSettings& settings);

    /// Runs a step of the final record; true while it has more to do.
    bool CollectFinalCutResults();

    /// `section` is the cross-section plane while it clips.
    void DrawStock(const Camera& camera, const std::optional<SectionPlane>& section);

    /// Whether stock or geometries look different since the last call.
    bool TakeChanged();

    /// Whether the extent of stock or geometries may have changed since the last call.
    bool TakeStockChanged();

private:
    void ApplyRequest(const PendingStockRequest& request);

    HostGeometries m_geometries;
    std::unique_ptr<SetupSimulation> m_setup;
    std::optional<PendingStockRequest> m_request;
    StockRemovalSettings m_removalSettings;
    CallbackListener* m_listener = nullptr;
    MessageSink m_sink;
    std::stop_token m_stop;
    MotionTransforms m_motion;
    CutEventLists m_cutEvents;
    bool m_inUse = false;
    bool m_cutRequestedEarly = false; ///< After the first stock was asked for, and before it was applied.
    bool m_cutWithoutStock = false;   ///< And not yet reported.
    bool m_setupNeedsPosing = false;
    bool m_changed = false;
    bool m_stockChanged = false;
};

} // namespace Ostrel
