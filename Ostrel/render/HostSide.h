#pragma once

#include "Ostrel/Collision.h"
#include "Ostrel/Geometry.h"
#include "Ostrel/Playback.h"
#include "Ostrel/Tools.h"
#include "Ostrel/host/ChangeVersion.h"
#include "Ostrel/render/FrameSignals.h"
#include "Ostrel/render/FrameTasks.h"
#include "Ostrel/render/HostCopies.h"
#include "Ostrel/render/HostRequests.h"
#include "Ostrel/render/HostShared.h"
#include "Ostrel/render/PlaybackRequests.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Ostrel
{

/// What a view shares with host threads without its lock: the requests and tasks that exports leave for the frame, the
/// playback position they ask for, the stop conditions, and what the view publishes for questions and getters to read.
/// Each record has a mutex of its own, held for a copy, a swap of a pointer or a take, never across a frame.
///
/// Of these mutexes, that of the requests comes before that of the readings (a request is foreseen in the readings,
/// and the readings are published, under it), and that of the playback request before the toolpath's lock (a frame
/// converts the position it takes under it); the others are leaves.
class HostSide
{
public:
    /// A request wakes the frame loop through `signals`.
    explicit HostSide(FrameSignals& signals) : m_signals(signals) {}

    // ---- Requests and tasks: HostRequests' mutex, then the readings'

    /// The view applies `request` first thing in the next frame, which comes at once, and the readings show it at
    /// once. Returns the request's ticket, by which a caller may wait for a position to be taken.
    uint64_t LeaveRequest(HostRequest::Any request)
    {
        const uint64_t ticket = LeaveForTheNextFrame(std::move(request));
        m_signals.RequestFrame();
        return ticket;
    }

    /// As LeaveRequest, for the frame that comes at its own pace.
    uint64_t LeaveForTheNextFrame(HostRequest::Any request)
    {
        const uint64_t ticket = m_requests.Leave(std::move(request), m_readings);
        m_readingsVersion.Bump();
        return ticket;
    }

    /// The requests and tasks that wait, and the counts of tasks that are not settled yet.
    HostRequests& Requests() { return m_requests; }

    // ---- The playback position that the next frame takes: PlaybackRequests' mutex

    PlaybackRequests& Playback() { return m_playback; }
    const PlaybackRequests& Playback() const { return m_playback; }

    /// Once a toolpath is on its way, playback requests wait for the frame, which applies it before it takes them.
    void ExpectToolpath() { m_playback.SetHasToolpath(); }

    // ---- Readings: their own mutex

    /// As the last frame or export under the view lock left them, with the requests that wait foreseen in them.
    ViewReadings Readings() const { return m_readings.Get(); }

    /// Under the view lock: makes `readings` the ones that exports read, with the requests that still wait foreseen,
    /// when they differ from those.
    void PublishReadings(const ViewReadings& readings)
    {
        if (m_requests.Publish(readings, m_readings))
            m_readingsVersion.Bump();
    }

    /// Under the view lock, in the middle of a frame: makes `stock` the stock's part of the readings, of a view that
    /// has a stock or not, when it differs from that.
    void PublishStock(StockReadings stock, bool hasStock)
    {
        if (m_requests.PublishStock(std::move(stock), hasStock, m_readings))
            m_readingsVersion.Bump();
    }

    /// Moves whenever what the getters read changes, by a request left or by what the view published: a view that
    /// nothing changes keeps it, however many frames it runs.
    uint64_t ReadingsVersion() const { return m_readingsVersion.Value(); }

    // ---- Stop conditions: their own mutex

    void SetStopConditions(const StopConditions& conditions) { m_stopConditions.Set(conditions); }
    StopConditions GetStopConditions() const { return m_stopConditions.Get(); }

    /// Changes the conditions in place, so that no call of the host comes in between.
    template <class Change>
    void UpdateStopConditions(Change&& change)
    {
        m_stopConditions.Update(std::forward<Change>(change));
    }

    // ---- Snapshots, published with the readings: a mutex each, held for the swap of a pointer

    Published<OwnedToolTable>& ToolTableReading() { return m_toolTableReading; }
    Published<std::vector<CompensationEntry>>& CompensationReading() { return m_compensationReading; }
    Published<std::vector<GeometryRecord>>& GeometriesReading() { return m_geometriesReading; }
    Published<std::vector<GeometryRecord>>& FindableGeometriesReading() { return m_findableGeometriesReading; }

    /// The collision findings last handed to the host, kept until it asks again.
    Published<std::vector<CollisionReportItem>>& HandedReport() { return m_handedReport; }

    /// The refined mesh last handed to the host, kept until it asks again: its own mutex, held for the copy.
    RefinedMeshHandOut& RefinedMesh() { return m_refinedMesh; }

private:
    FrameSignals& m_signals;
    PlaybackRequests m_playback;
    SharedValue<StopConditions> m_stopConditions;
    SharedValue<ViewReadings> m_readings;
    ChangeVersion m_readingsVersion;
    HostRequests m_requests;
    Published<OwnedToolTable> m_toolTableReading;
    Published<std::vector<CompensationEntry>> m_compensationReading;
    Published<std::vector<GeometryRecord>> m_geometriesReading;
    Published<std::vector<GeometryRecord>> m_findableGeometriesReading;
    Published<std::vector<CollisionReportItem>> m_handedReport;
    RefinedMeshHandOut m_refinedMesh;
};

} // namespace Ostrel
