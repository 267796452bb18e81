#pragma once

#include <cstdint>

namespace Ostrel
{

/// What a frame sees of a setup's stock when it asks whether the cut is over.
struct CutObservation
{
    bool active = false;           ///< The setup has a stock.
    bool recordSettled = false;    ///< The current record has reached its target and handed its field over.
    bool surfaceDelivered = false; ///< The builder has delivered the surface of the last hand-over.
    bool volumesMeasured = false;  ///< The volumes that the host may read next are known.
};

/// The road of the one cut that a setup's host waits for, from the request (a new playback position or a cut of its
/// own) to the report that it is over: the listener's "stock finished", which leaves exactly once a request.
///
/// Every change of state is one of the events below; a frame moves the request on with `Observe`. Used under the view
/// lock, by the setup that owns it.
class RequestedCut
{
public:
    enum class State : std::uint8_t
    {
        Idle,             ///< Nothing is asked, or what was asked has been reported.
        Returning,        ///< The stock was restored under a reported position, and goes back there unreported.
        AwaitingPosition, ///< A cut is asked for, and waits for the frame to give the playback position.
        Cutting,          ///< The current record cuts towards its target.
        Delivering,       ///< The record is there; its surface, or a cut of the host's, is still on the way.
        Measuring,        ///< The surface is there; the volumes are not known yet.
    };

    State GetState() const { return m_state; }

    // ---- Events

    /// The host or the user asked for a playback position, or for the stock to be cut anew.
    void Request();

    /// The host asked for the position that it has already: the request is repeated only if the stock has left that
    /// position since its report, or is about to (`jobChanges`: new tools or a new toolpath are coming).
    void Repeat(bool jobChanges);

    /// The frame gave the playback position, and the current record aims at it.
    void PositionTaken();

    /// The current record went back to the uncut stock: the stock must go to the playback position again.
    void StockRestored();

    /// The host cancelled: the cut stops where it is and is reported as it stands, on its own even when a new
    /// request follows before that report is due.
    void Cancel();

    /// The playback starts over: the stock does not follow the position until a cut is asked for.
    void ForgetPlayback();

    /// The stock is reset to the uncut one and stays so; when nothing was under way, that is reported too.
    void StockReset();

    /// The host queued a cut of its own, which is reported once it is cut and delivered.
    void HostCutQueued();

    /// No cut of the host's waits any more: the record took the last one and has settled since.
    void HostCutsCut() { m_hostCutsPending = false; }

    /// While it is on, a request waits for the playback position.
    void SetHold(bool hold) { m_hold = hold; }

    /// The frame's look at the stock: moves a cut under way on and returns true, once, when its report is due.
    bool Observe(const CutObservation& observation);

    // ---- Queries

    /// A requested cut has not been reported yet.
    bool IsOpen() const;

    /// A requested cut is open and was not cancelled: a new request replaces a cut under way.
    bool IsCutting() const { return IsOpen() && !m_cancelUnreported; }

    /// The stock waits to be told the playback position.
    bool WantsPlaybackPosition() const;

    /// No cut of the host's waits to be cut.
    bool HostCutsDone() const { return !m_hostCutsPending; }

private:
    bool IsUnderWay() const;

    State m_state = State::Idle;
    bool m_followsPlayback = false;      ///< The stock is meant to stand at the playback position.
    bool m_leftReportedPosition = false; ///< Since the last report.
    bool m_hold = false;
    bool m_hostCutsPending = false;
    bool m_hostCutUnreported = false;
    bool m_cancelUnreported = false; ///< A request was cancelled, and its report has not left yet.
    bool m_reportOwed = false;       ///< To a cancelled request that a new one replaced; the next frame sends it.
};

} // namespace Ostrel
