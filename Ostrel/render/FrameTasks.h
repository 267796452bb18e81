#pragma once

#include "Ostrel/render/HostShared.h"

#include <array>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>

/// How an export changes the big structures of a view without its lock: it leaves a task that the next frame runs
/// first thing, among the host's other requests and in their order, and, when its result is needed, waits for that
/// task alone, holding no lock. What getters read without waiting is published as an immutable snapshot.
namespace Ostrel
{

class Render;

/// What the getters read that a task changes, so that a getter waits only for the tasks that change what it reads.
namespace Changes
{
inline constexpr uint8_t Nothing = 0; ///< That a getter reads; or what the task foresees in the readings.
inline constexpr uint8_t Tools = 1;   ///< The tool table and the compensation table.
inline constexpr uint8_t Geometries = 2;
inline constexpr uint8_t Origins = 4; ///< The machine origin and the suggested one.
inline constexpr uint8_t Any = 0x80;  ///< Every task changes something: a getter of this waits for all of them.
inline constexpr uint8_t Everything = 0xFF;
inline constexpr int kKinds = 8; ///< Bits.
} // namespace Changes

/// Work that a host thread leaves for the view. It runs with the view locked, on the render thread at the start of a
/// frame, or on a host thread in an export that takes the view lock, before that export's own work. What it takes
/// from the host must have been copied into it, since its export may have returned long before.
struct FrameTask
{
    std::function<void(Render&)> run;

    /// Changes the readings as `run` will change the view, so that getters read the change back at once; may be empty.
    std::function<void(ViewReadings&)> foresee;

    /// What else of what getters read the task changes; they wait for it.
    uint8_t changes = Changes::Everything;
};

/// Tasks counted by what they change: one count for each bit of Changes.
using TaskCounts = std::array<std::size_t, Changes::kKinds>;

/// Adds a task that changes `changes` to `counts`.
inline void CountTask(uint8_t changes, TaskCounts& counts)
{
    for (int kind = 0; kind < Changes::kKinds; ++kind)
        counts[kind] += ((changes | Changes::Any) >> kind) & 1;
}

/// What an export that waits for its task shares with that task. The task's body runs only while the export still
/// waits for it, and the export does not return while it runs, so the body may read the caller's arguments in place.
///
/// Its mutex is held while the body runs, under the view lock and before whatever the body takes; the waiting export
/// holds no other lock when it takes it.
class TaskWait
{
public:
    /// Runs `body`, unless its export has stopped waiting, and wakes the export. What `body` throws goes to the export.
    void Run(const std::function<void()>& body);

    /// Waits until the task has run, serving the thread's windows meanwhile. False when the view closes first; the
    /// task will then not run any more. Rethrows what the task's body threw.
    bool Wait(std::stop_token closing);

private:
    std::mutex m_mutex;
    std::condition_variable_any m_ran;
    std::exception_ptr m_error;
    bool m_done = false;
    bool m_abandoned = false;
};

/// A value that the view publishes for host threads to read without its lock: each reader gets an immutable copy that
/// stays as it is, whatever the view publishes afterwards.
template <class Value>
class Published
{
public:
    std::shared_ptr<const Value> Get() const
    {
        const std::lock_guard lock(m_mutex);
        return m_value;
    }

    void Set(Value value)
    {
        auto published = std::make_shared<const Value>(std::move(value));
        const std::lock_guard lock(m_mutex);
        m_value = std::move(published);
    }

    /// The current value, which stays valid until the next call of Hand: for the exports whose results point into
    /// storage that the view keeps until the same export is called again.
    const Value& Hand()
    {
        const std::lock_guard lock(m_mutex);
        m_handed = m_value;
        return *m_handed;
    }

private:
    mutable std::mutex m_mutex;
    std::shared_ptr<const Value> m_value = std::make_shared<const Value>();
    std::shared_ptr<const Value> m_handed;
};

} // namespace Ostrel
