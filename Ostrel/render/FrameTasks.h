#pragma once

#include "Ostrel/render/HostShared.h"

#include <array>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>

/// How an export changes the big structures of a view without its lock, and the one way in which an export waits for
/// a frame: it leaves a task that the next frame runs first thing, among the host's other requests and in their order,
/// and, when it needs the result, waits on that task's ticket alone, holding no lock. The frame completes the ticket;
/// closing the view ends the wait. What getters read without waiting is published as an immutable snapshot.
namespace Ostrel
{

class Camera;
class HostUnits;
class InputBindings;
class Render;
class SimulationWorkspace;
class ToolpathData;
class ToolTable;
class ViewCollisions;
class ViewGeometries;
class ViewMachine;
class ViewToolpath;

namespace UI
{
struct State;
} // namespace UI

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

    /// Getters wait for it. The later rounds of a step that a frame runs again change nothing that they read.
    bool counted = true;
};

/// The part of `view` that a task is handed when it changes that part alone: one specialisation for each part that a
/// task may be handed alone, defined beside the view.
template <class Part>
Part& PartOf(Render& view);

/// The key bindings of the interface.
template <>
InputBindings& PartOf<InputBindings>(Render& view);

/// The host's geometries and the machine's components.
template <>
ViewGeometries& PartOf<ViewGeometries>(Render& view);

/// The host's unit and the meshes' precision.
template <>
HostUnits& PartOf<HostUnits>(Render& view);

/// The stock, its setups and their cut.
template <>
SimulationWorkspace& PartOf<SimulationWorkspace>(Render& view);

/// The machine, with the host's turn of its axes.
template <>
ViewMachine& PartOf<ViewMachine>(Render& view);

/// The collision checks, with their settings and highlight.
template <>
ViewCollisions& PartOf<ViewCollisions>(Render& view);

/// The host's toolpath, with the renderer that draws it and the operations that it shows.
template <>
ViewToolpath& PartOf<ViewToolpath>(Render& view);

/// The interface's state, which a hidden view keeps too.
template <>
UI::State& PartOf<UI::State>(Render& view);

/// A part of `view` that a hidden view lacks, for a request that changes that part alone: null there.
template <class Part>
Part* ShownPartOf(Render& view);

/// The camera.
template <>
Camera* ShownPartOf<Camera>(Render& view);

/// A record of the parts of a view that a task which reaches more than one is handed, and nothing else; it says so
/// with a member type `IsRecordOfParts`.
template <class Parts>
concept RecordOfParts = requires
{
    typename Parts::IsRecordOfParts;
};

/// The record of parts of `view` that a task is handed: one specialisation for each such record, defined beside the
/// view.
template <RecordOfParts Parts>
Parts PartsOf(Render& view);

/// What starting a collision run changes, and the toolpath, which may be null, and tool table that it reads.
struct CollisionStart
{
    using IsRecordOfParts = void;

    ViewCollisions& collisions;
    const ToolpathData* toolpath;
    const ToolTable& tools;
};

template <>
CollisionStart PartsOf<CollisionStart>(Render& view);

/// What the stock's exports that wait for a result reach: the stock and its cut, and the host's unit and the meshes'
/// precision, which a host's tool is meshed at and an exported solid is written in.
struct StockWork
{
    using IsRecordOfParts = void;

    SimulationWorkspace& workspace;
    const HostUnits& units;
};

template <>
StockWork PartsOf<StockWork>(Render& view);

/// What a task made for `Part` is handed of `view`: that part (PartOf), or that record of parts (PartsOf).
template <class Part>
decltype(auto) Hand(Render& view)
{
    if constexpr (RecordOfParts<Part>)
        return PartsOf<Part>(view);
    else
        return PartOf<Part>(view);
}

/// A task that is handed only the part of the view that it changes, or the record of the parts that it reaches, so
/// that it can reach nothing else.
template <class Part, class Body>
FrameTask TaskOn(Body body, uint8_t changes = Changes::Nothing)
{
    return {[body = std::move(body)](Render& view) { body(Hand<Part>(view)); }, {}, changes};
}

/// Tasks counted by what they change: one count for each bit of Changes.
using TaskCounts = std::array<std::size_t, Changes::kKinds>;

/// Adds `task` to `counts` by what it changes.
inline void CountTask(const FrameTask& task, TaskCounts& counts)
{
    for (int kind = 0; kind < Changes::kKinds && task.counted; ++kind)
        counts[kind] += ((task.changes | Changes::Any) >> kind) & 1;
}

/// What a call that waits for the frame waits on, and all that it shares with the frame: the frame runs the call's
/// steps and completes the ticket, with the call's answer where it has one; closing the view ends the wait. A step runs
/// only while its caller still waits, and the caller does not return while one runs, so a step may read the caller's
/// arguments in place.
///
/// Its mutex is held while a step runs, under the view lock and before whatever the step takes; the waiting call holds
/// no other lock when it takes it.
class FrameTicket
{
public:
    /// Runs `step` unless its caller has stopped waiting, and completes the ticket when the step returns true or
    /// throws; what it throws goes to the caller. True when no further step is wanted.
    bool Run(const std::function<bool()>& step);

    /// Completes the ticket with `answer`, which the caller reads with Answer.
    void Complete(bool answer = true);

    /// Waits until the ticket is complete, serving the thread's windows meanwhile. False when the view closes first,
    /// after which no step runs any more. Rethrows what a step threw.
    bool Wait(std::stop_token closing);

    bool IsComplete() const;
    bool Answer() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_completed;
    std::exception_ptr m_error;
    bool m_done = false;
    bool m_answer = false;
    bool m_abandoned = false;
};

/// A value that the view publishes for host threads to read without its lock: each reader gets an immutable copy that
/// stays as it is, whatever the view publishes afterwards. Readers share one copy until the view publishes another.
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
        m_version.reset();
    }

    /// Publishes what `make` returns unless what it is made of is still at the version published last, as told by a
    /// ChangeVersion read before the call. Only the view publishes, under its lock. True when it published.
    template <class Make>
    bool Refresh(uint64_t version, Make&& make)
    {
        if (m_version == version)
            return false;
        Set(make());
        m_version = version;
        return true;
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
    std::optional<uint64_t> m_version; ///< Of what m_value was made of; written by the view alone.
};

} // namespace Ostrel
