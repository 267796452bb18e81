/*
 * Passes the host's geometry requests on to two stores, the workspace for what the host added and
 * the machine for its components, and merges their records for reading. Adding and removing touch
 * the workspace alone, while updating and selecting reach the machine too. The callback runs after
 * the stores have changed, so that it finds the new state.
 */
#include "Ostrel/render/ViewGeometries.h"

#include "Ostrel/machine/Machine.h"
#include "Ostrel/stock/SimulationWorkspace.h"

#include <algorithm>

namespace Ostrel
{

ViewGeometries::ViewGeometries(Machine& machine, SimulationWorkspace& workspace, std::function<void()> shownChanged)
    : m_machine(machine), m_workspace(workspace), m_shownChanged(std::move(shownChanged))
{
}

void ViewGeometries::Create(HostArray<GeometryRecord> records)
{
    m_workspace.MarkInUse();
    for (const GeometryRecord& record : records)
        m_workspace.Geometries().AddGeometry(record);
    m_shownChanged();
}

bool ViewGeometries::Update(const GeometryRecord& record)
{
    // The short circuit gives the host's geometries precedence: when one of them takes the record,
    // a machine component with the same id is not asked.
    const bool found = m_workspace.Geometries().UpdateGeometry(record) || m_machine.UpdateGeometry(record);
    // Called even when neither store knew the id.
    m_shownChanged();
    return found;
}

void ViewGeometries::Select(const std::string& id)
{
    m_machine.SelectGeometry(id);
    m_workspace.Geometries().SelectGeometry(id);
}

void ViewGeometries::Remove(const std::string& id)
{
    m_workspace.Geometries().RemoveGeometry(id);
    m_shownChanged();
}

bool ViewGeometries::Settled() const
{
    return !m_workspace.Geometries().IsLoading() && !m_workspace.NeedsPosing();
}

std::vector<GeometryRecord> ViewGeometries::List() const
{
    std::vector<GeometryRecord> records;
    m_machine.GetGeometries(records);
    m_workspace.Geometries().AppendRecords(records);
    return records;
}

std::vector<GeometryRecord> ViewGeometries::Findable() const
{
    std::vector<GeometryRecord> records;
    m_workspace.Geometries().AppendRecords(records);
    m_machine.GetPartRecords(records);
    return records;
}

uint64_t ViewGeometries::Version() const
{
    // The newest of the two versions changes whenever either does.
    return std::max(m_machine.RecordsVersion(), m_workspace.Geometries().RecordsVersion());
}

} // namespace Ostrel
