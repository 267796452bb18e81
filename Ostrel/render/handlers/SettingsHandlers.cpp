/// The settings of the stock simulation, and the unit in which the host gives and gets lengths.
#include "Ostrel/render/Render.h"

#include "Ostrel/stock/SimulationWorkspace.h"
#include "Ostrel/ui/UIManager.h"

namespace Ostrel
{

void Render::SetStockRemovalSettings(const StockRemovalSettings& settings)
{
    const SimulationSettings::RemovalChange change = m_settings.SetRemoval(settings);
    if (!change.changed)
        return;

    m_workspace->SetStockRemovalSettings(settings);
    if (change.colouring)
        m_playback.sectionsValid = false;
}

void Render::SetStockCompare(const StockCompareSettings& settings)
{
    m_settings.SetCompare(settings, m_units.MillimetresPerUnit());
    ShowCompareSettings();
}

void Render::ShowCompareSettings()
{
    m_ui->Edit()->compareShown = m_settings.Compare().enabled;
    ShowCompareRange();
}

StockCompareSettings Render::GetStockCompare() const
{
    return m_settings.CompareInHostUnits(m_units.MillimetresPerUnit());
}

void Render::ShowCompareRange()
{
    const StockCompareSettings shown = GetStockCompare();
    m_ui->SetCompareRange(shown.tolerance, shown.offset);
}

void Render::SetUnits(MachineUnit units)
{
    m_units.Set(units);
    m_ui->SetUnitFactor(1.0 / m_units.MillimetresPerUnit());
    ShowCompareRange();
}

} // namespace Ostrel
