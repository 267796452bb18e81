/*
 * Sorts the host's motion records into timelines by channel and by named geometry, and finds by
 * binary search which transform of a timeline is in force at a move. The timelines keep the order
 * of the records, and the search relies on it.
 */
#include "Ostrel/toolpath/MotionTrack.h"

#include "Ostrel/toolpath/InForce.h"
#include "Quarrix/Source/math/Fnv1a.h"

#include <glm/gtc/type_ptr.hpp>

namespace Ostrel
{
namespace
{

std::optional<glm::mat4> MatrixAt(const MotionTimeline& timeline, std::uint32_t move)
{
    const int entry = FindMotionEntry(timeline, move);
    return entry >= 0 ? std::optional(timeline[entry].matrix) : std::nullopt;
}

} // namespace

int FindMotionEntry(const MotionTimeline& timeline, std::uint32_t move)
{
    // Of several entries at one move the last wins: with entries at moves 0, 5 and 5, move 5 gives
    // index 2 and move 4 gives index 0.
    return LastBeginningBy(timeline, move, &MotionEntry::move);
}

void MotionTrack::Fill(std::span<const HostMotionRecord> records)
{
    *this = {};
    m_present = !records.empty();
    for (const HostMotionRecord& record : records)
    {
        const MotionEntry entry{record.move, glm::make_mat4(record.m)};
        // The channels are bits, so one record can enter several timelines.
        if (record.channels & MotionChannel::Part)
            m_part.push_back(entry);
        if (record.channels & MotionChannel::Fixture)
            m_fixture.push_back(entry);
        if (record.channels & MotionChannel::Stock)
            m_stock.push_back(entry);
        if (record.name)
            m_named[Qrx::Fnv1a(record.name)].push_back(entry);
    }
}

MotionTransforms MotionTrack::GetTransformsAt(std::uint32_t move) const
{
    MotionTransforms transforms{.trackPresent = m_present,
                                .part = MatrixAt(m_part, move),
                                .fixture = MatrixAt(m_fixture, move),
                                .stock = MatrixAt(m_stock, move)};
    // A geometry whose first entry comes after the move is left out, not given an identity.
    for (const auto& [name, timeline] : m_named)
        if (const auto matrix = MatrixAt(timeline, move))
            transforms.named.emplace(name, *matrix);
    return transforms;
}

} // namespace Ostrel
