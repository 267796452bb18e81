#pragma once

#include "Ostrel/render/FrameTasks.h"
#include "Ostrel/tools/ToolTable.h"

#include <memory>

namespace Ostrel
{

class Machine;
class ToolAssembly;
class ToolpathData;
class ViewDisplay;

/// The view's tools: the host's tool table, and the tool that stands in for one that the table lacks, so that the
/// playback still shows a tool's point and axis where the toolpath names a tool that the host did not give. The part of
/// a view that the tool table's task and the slots' task change; the cut, the collision checks, the stops, the
/// operations list and the pose read the table, and so the view hands it out (Render::Tools). Used under the view lock;
/// the table has a lock of its own for the workers that read it.
class ViewTools
{
public:
    ViewTools();
    ~ViewTools();

    ToolTable& Table() { return m_table; }
    const ToolTable& Table() const { return m_table; }

    /// The tool of the move at the normalised time `position`: the table's, or the stand-in for a tool that the table
    /// lacks; null without a move there.
    ToolAssembly* ToolAt(const ToolpathData* toolpath, double position) const;

    /// Whether a tool change of `toolpath` names a tool of the table.
    bool HasToolOf(const ToolpathData* toolpath) const;

    /// Gives `toolpath` the orientations of the tools that have one of their own; false, leaving it as it is, when no
    /// tool has one.
    bool Orient(ToolpathData& toolpath) const;

    /// Retires and deletes every tool, the stand-in among them, which may have GL objects: on the render thread, while
    /// its context lives.
    void Release();

private:
    ToolTable m_table;
    std::unique_ptr<ToolAssembly> m_standIn; ///< Any thread may build one; only the render thread draws it.
};

/// What the host's assignment of holders to the machine's slots changes, which a task that makes it is handed alone:
/// the table, which keeps the assignments across new tool tables, the machine, which mounts the slots' tools once it
/// has mounted any, and the axes of the slots that the display shows.
struct SlotMounting
{
    using IsRecordOfParts = void;

    ViewTools& tools;
    Machine& machine;
    ViewDisplay& display;

    void Mount(SlotAssignments holdersBySlot) const;
};

template <>
SlotMounting PartsOf<SlotMounting>(Render& view);

} // namespace Ostrel
