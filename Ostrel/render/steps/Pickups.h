#pragma once

/// The parts of taking up, at the start of a frame, what other threads and the host began that reach less than the
/// whole view.
namespace Ostrel
{

class HostChannels;
class Machine;
class SimulationWorkspace;
class ToolpathData;
class ToolTable;
class ViewTools;

namespace UI
{
class UIManager;
} // namespace UI

/// What the progress of the view's tasks reaches: the channels to the host, which collect it, and the interface,
/// which shows it.
struct TaskProgressReadout
{
    HostChannels& channels;
    UI::UIManager& ui;
};

/// Shows on the interface the progress that the view's tasks reported since the last frame.
void ShowTaskProgress(const TaskProgressReadout& parts);

/// What mounting the tools of the machine's slots reaches: the machine, the tool table whose tools it mounts, and the
/// workspace, whose tools the spindle may then have become part of.
struct SlotToolMount
{
    Machine& machine;
    ToolTable& tools;
    SimulationWorkspace& workspace;
};

/// Mounts the tools of the machine's slots, once both the machine's models and the tool table are there.
void MountPendingSlotTools(const SlotToolMount& parts);

/// What the flag of a tool in the table reaches: the tools, the toolpath, whose tool they may hold, and the interface.
struct ToolInTableFlag
{
    const ViewTools& tools;
    const ToolpathData* toolpath;
    UI::UIManager& ui;
};

/// Tells the interface whether the toolpath names a tool of the table.
void UpdateToolInTableFlag(const ToolInTableFlag& parts);

} // namespace Ostrel
