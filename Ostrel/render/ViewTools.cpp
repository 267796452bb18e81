#include "Ostrel/render/ViewTools.h"

#include "Ostrel/machine/Machine.h"
#include "Ostrel/render/ViewDisplay.h"
#include "Ostrel/toolpath/ToolpathData.h"
#include "Ostrel/tools/ToolAssembly.h"

#include <algorithm>

namespace Ostrel
{

ViewTools::ViewTools() : m_standIn(std::make_unique<ToolAssembly>()) {}

ViewTools::~ViewTools() = default;

ToolAssembly* ViewTools::ToolAt(const ToolpathData* toolpath, double position) const
{
    // A missing toolpath counts as having no move, -1.
    const int move = toolpath ? toolpath->FindMoveAtTime(position) : -1;
    if (move < 0)
        return nullptr;

    ToolAssembly* tool = m_table.FindTool(toolpath->GetToolIdAt(move));
    return tool ? tool : m_standIn.get();
}

bool ViewTools::HasToolOf(const ToolpathData* toolpath) const
{
    const auto isInTable = [this](const ToolChangeRecord& change) { return m_table.FindTool(change.toolId); };
    return toolpath && std::ranges::any_of(toolpath->toolChanges, isInTable);
}

bool ViewTools::Orient(ToolpathData& toolpath) const
{
    const std::vector<ToolOrientation> orientations = m_table.GetToolOrientations();
    // Also true for an empty list, so a table without tools leaves the toolpath alone.
    if (std::ranges::none_of(orientations, &ToolOrientation::valid))
        return false;

    toolpath.SetToolOrientations(m_table.GetIdMap(), orientations);
    return true;
}

void ViewTools::Release()
{
    m_standIn.reset();
    m_table.Reset();
    m_table.DeleteRetiredTools();
}

void SlotMounting::Mount(SlotAssignments holdersBySlot) const
{
    // The table comes first, since the machine mounts the slots' tools from it.
    tools.Table().SetSlotAssignments(std::move(holdersBySlot));
    if (machine.SlotToolsMounted())
        machine.MountSlotTools(tools.Table());
    display.ChangeSlotAxes();
}

} // namespace Ostrel
