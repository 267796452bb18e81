#pragma once

#include "Ostrel/Toolpath.h"

#include <glm/mat4x4.hpp>

#include <map>
#include <optional>
#include <span>
#include <vector>

namespace Ostrel
{

/// A transform, in force from its move up to that of the next entry.
struct MotionEntry
{
    std::uint32_t move = 0;
    glm::mat4 matrix{1.0f};
};

using MotionTimeline = std::vector<MotionEntry>;

/// The transforms in force at one move. A channel is empty before its first entry.
struct MotionTransforms
{
    bool trackPresent = false; ///< The toolpath has motion records at all.
    std::optional<glm::mat4> part;
    std::optional<glm::mat4> fixture;
    std::optional<glm::mat4> stock;
    std::map<std::uint64_t, glm::mat4> named; ///< By the FNV-1a hash of a geometry's id.

    bool operator==(const MotionTransforms&) const = default;
};

/// The index of the last entry at or before the move; -1 when there is none.
int FindMotionEntry(const MotionTimeline& timeline, std::uint32_t move);

/// How a toolpath moves the things other than the tool.
class MotionTrack
{
public:
    /// Replaces the content. The records are in ascending order of their moves.
    void Fill(std::span<const HostMotionRecord> records);

    MotionTransforms GetTransformsAt(std::uint32_t move) const;

    const MotionTimeline& Part() const { return m_part; }
    const MotionTimeline& Fixture() const { return m_fixture; }
    const MotionTimeline& Stock() const { return m_stock; }
    const std::map<std::uint64_t, MotionTimeline>& Named() const { return m_named; }

private:
    bool m_present = false; ///< The host gave records, even if none of them moves anything.
    MotionTimeline m_part;
    MotionTimeline m_fixture;
    MotionTimeline m_stock;
    std::map<std::uint64_t, MotionTimeline> m_named;
};

} // namespace Ostrel
