/// What the interface shows of the host's geometries and the machine's components (ViewGeometries.h).
#include "Ostrel/render/Render.h"

#include "Ostrel/render/ViewGeometries.h"
#include "Ostrel/stock/SimulationWorkspace.h"
#include "Ostrel/ui/UIManager.h"

namespace Ostrel
{

std::vector<GeometryRecord> Render::GetGeometries() const
{
    return m_geometries->List();
}

bool Render::UpdateGeometry(const GeometryRecord& record)
{
    return m_geometries->Update(record);
}

void Render::UpdateGeometryToggles()
{
    m_ui->SetHasWorkpiece(m_workspace->Geometries().Has(GeometryKind::Workpiece));
    m_ui->SetHasFixture(m_workspace->Geometries().Has(GeometryKind::Fixture));
    ShowGeometryVisibilityOnToggles();
}

} // namespace Ostrel
