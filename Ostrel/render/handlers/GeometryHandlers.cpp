/// The host's workpieces and fixtures, and the machine's components, which it addresses by the same ids.
#include "Ostrel/render/Render.h"

#include "Ostrel/machine/Machine.h"
#include "Ostrel/stock/SimulationWorkspace.h"
#include "Ostrel/ui/UIManager.h"

namespace Ostrel
{

void Render::CreateGeometries(HostArray<GeometryRecord> records, bool inBackground)
{
    m_workspace->MarkInUse();
    for (const GeometryRecord& record : records)
        m_workspace->Geometries().AddGeometry(record);
    UpdateGeometryToggles();
    if (!inBackground)
        WaitUntil([this] { return GeometriesSettled(); });
}

std::vector<GeometryRecord> Render::GetGeometries() const
{
    std::vector<GeometryRecord> records;
    m_machine->GetGeometries(records);
    m_workspace->Geometries().AppendRecords(records);
    return records;
}

std::vector<GeometryRecord> Render::GetFindableGeometries() const
{
    std::vector<GeometryRecord> records;
    m_workspace->Geometries().AppendRecords(records);
    m_machine->GetPartRecords(records);
    return records;
}

bool Render::UpdateGeometry(const GeometryRecord& record)
{
    const bool found = m_workspace->Geometries().UpdateGeometry(record) || m_machine->UpdateGeometry(record);
    UpdateGeometryToggles();
    return found;
}

void Render::SelectGeometry(const std::string& id)
{
    m_machine->SelectGeometry(id);
    m_workspace->Geometries().SelectGeometry(id);
}

void Render::RemoveGeometry(const std::string& id)
{
    m_workspace->Geometries().RemoveGeometry(id);
    UpdateGeometryToggles();
}

bool Render::GeometriesSettled() const
{
    return !m_workspace->Geometries().IsLoading() && !m_workspace->NeedsPosing();
}

void Render::UpdateGeometryToggles()
{
    m_ui->SetHasWorkpiece(m_workspace->Geometries().Has(GeometryKind::Workpiece));
    m_ui->SetHasFixture(m_workspace->Geometries().Has(GeometryKind::Fixture));
    ShowGeometryVisibilityOnToggles();
}

} // namespace Ostrel
