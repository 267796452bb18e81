// Every transition of a requested cut, each under the event that causes it.

#include "Ostrel/stock/CutRequest.h"

#include <utility>

namespace Ostrel
{

using State = RequestedCut::State;

bool RequestedCut::IsUnderWay() const
{
    return m_state == State::Cutting || m_state == State::Delivering || m_state == State::Measuring;
}

bool RequestedCut::IsOpen() const
{
    return m_state == State::AwaitingPosition || IsUnderWay();
}

bool RequestedCut::WantsPlaybackPosition() const
{
    return !m_hold && (m_state == State::AwaitingPosition || m_state == State::Returning);
}

void RequestedCut::Request()
{
    m_reportOwed |= m_cancelUnreported;
    m_cancelUnreported = false;
    m_state = State::AwaitingPosition;
}

void RequestedCut::Repeat(bool jobChanges)
{
    if (m_leftReportedPosition || (jobChanges && m_followsPlayback))
        Request();
}

void RequestedCut::PositionTaken()
{
    if (m_state == State::AwaitingPosition)
    {
        m_state = State::Cutting;
        m_leftReportedPosition = false;
    }
    else if (m_state == State::Returning)
    {
        m_state = State::Idle;
    }
    m_followsPlayback = true;
}

void RequestedCut::StockRestored()
{
    m_leftReportedPosition = true;
    if (!m_followsPlayback)
    {
        if (m_state == State::Returning)
            m_state = State::Idle;
        return;
    }

    // A cut under way has lost its target, and one that was reported has lost its stock: both need the position again.
    if (IsUnderWay())
        m_state = State::AwaitingPosition;
    else if (m_state == State::Idle)
        m_state = State::Returning;
}

void RequestedCut::Cancel()
{
    // One report ends this request and a cancelled one that it replaced.
    m_cancelUnreported |= IsOpen();
    m_reportOwed = false;
    if (m_state != State::Idle)
    {
        m_leftReportedPosition = true;
        ForgetPlayback();
    }
    if (m_state == State::AwaitingPosition)
        m_state = State::Cutting;
}

void RequestedCut::ForgetPlayback()
{
    m_followsPlayback = false;
    if (m_state == State::Returning)
        m_state = State::Idle;
}

void RequestedCut::StockReset()
{
    // A request that is under way still has to reach its position.
    if (m_state != State::Idle && m_state != State::Returning)
        return;
    ForgetPlayback();
    m_state = State::Cutting;
}

void RequestedCut::HostCutQueued()
{
    m_hostCutsPending = true;
    m_hostCutUnreported = true;
}

bool RequestedCut::Observe(const CutObservation& observation)
{
    if (std::exchange(m_reportOwed, false))
        return true;

    // Without a stock whatever was asked is over at once. A request that waits for the playback to run does not hold
    // up the report of a host's cut.
    const bool requestEnds = observation.active ? IsUnderWay() : IsOpen();
    if (!requestEnds && !m_hostCutUnreported)
        return false;

    if (observation.active)
    {
        State phase = State::Idle;
        if (!observation.recordSettled)
            phase = State::Cutting;
        else if (!observation.surfaceDelivered || m_hostCutsPending)
            phase = State::Delivering;
        else if (!observation.volumesMeasured)
            phase = State::Measuring;

        if (phase != State::Idle)
        {
            if (requestEnds)
                m_state = phase;
            return false;
        }
    }

    if (requestEnds)
        m_state = State::Idle;
    m_hostCutUnreported = false;
    m_cancelUnreported = false;
    return true;
}

} // namespace Ostrel
