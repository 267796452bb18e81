#pragma once

#include "Ostrel/Interface.h"

#include <array>
#include <mutex>

/// What host threads and the render thread share without the view lock: small records, each under a mutex of its own
/// that no one holds for longer than a copy.
namespace Ostrel
{

/// A value that exports set and read, and the frame reads where it needs it.
template <class Value>
class SharedValue
{
public:
    Value Get() const
    {
        const std::lock_guard lock(m_mutex);
        return m_value;
    }

    void Set(const Value& value)
    {
        const std::lock_guard lock(m_mutex);
        m_value = value;
    }

    /// Changes the value in place, so that no other change comes in between.
    template <class Change>
    void Update(Change&& change)
    {
        const std::lock_guard lock(m_mutex);
        change(m_value);
    }

private:
    mutable std::mutex m_mutex;
    Value m_value{};
};

/// The answers to the host's questions as the view was last left: by the render thread at the end of each frame, and
/// by each export that changed the view under its lock, before it let go of it. So an answer is never older than the
/// last frame, and a switch that an export flipped reads back at once.
class PublishedAnswers
{
public:
    static constexpr uint32_t kCount = static_cast<uint32_t>(Question::CollisionPanelShown) + 1;
    using Answers = std::array<bool, kCount>;

    void Publish(const Answers& answers)
    {
        const std::lock_guard lock(m_mutex);
        m_answers = answers;
    }

    /// No for a question that does not exist.
    bool Get(Question question) const
    {
        const auto id = static_cast<uint32_t>(question);
        const std::lock_guard lock(m_mutex);
        return id < kCount && m_answers[id];
    }

private:
    mutable std::mutex m_mutex;
    Answers m_answers{};
};

} // namespace Ostrel
