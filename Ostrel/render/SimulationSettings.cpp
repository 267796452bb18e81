/*
 * Keeps the removal and comparison settings and passes their changes on to the workspace, the
 * playback and the interface. Lengths are converted on the way in and out, so the stored
 * comparison stays in millimetres whatever the host's unit. The small records below first store a
 * change, then update what depends on it.
 */
#include "Ostrel/render/SimulationSettings.h"

#include "Ostrel/render/HostShared.h"
#include "Ostrel/render/HostUnits.h"
#include "Ostrel/render/state/PlaybackState.h"
#include "Ostrel/stock/SimulationWorkspace.h"
#include "Ostrel/ui/UIManager.h"

#include <utility>

namespace Ostrel
{

SimulationSettings::RemovalChange SimulationSettings::SetRemoval(const StockRemovalSettings& settings)
{
    const StockRemovalSettings before = std::exchange(m_removal, settings);
    return {.changed = settings != before,
            .colouring =
                settings.colorByTool != before.colorByTool || settings.colorByOperation != before.colorByOperation};
}

void SimulationSettings::SetCompare(const StockCompareSettings& settings, double millimetresPerUnit)
{
    m_compare = CompareInMillimetres(settings, millimetresPerUnit);
}

StockCompareSettings SimulationSettings::CompareInHostUnits(double millimetresPerUnit) const
{
    // The qualifier is needed: inside the class the plain name finds this member rather than the
    // free function.
    return Ostrel::CompareInHostUnits(m_compare, millimetresPerUnit);
}

void SimulationSettings::TakeComparePanel(bool enabled, double tolerance, double offset, double millimetresPerUnit)
{
    // The panel's values are compared with what it was given to show. At 25.4 millimetres per
    // unit, a tolerance edited from 0.1 to 0.2 is stored as 5.08, while an untouched offset skips
    // the round trip and its rounding.
    const StockCompareSettings shown = CompareInHostUnits(millimetresPerUnit);
    m_compare.enabled = enabled;
    if (tolerance != shown.tolerance)
        m_compare.tolerance = static_cast<float>(tolerance * millimetresPerUnit);
    if (offset != shown.offset)
        m_compare.offset = static_cast<float>(offset * millimetresPerUnit);
}

namespace
{

void ShowCompareRange(const CompareInUnits& parts)
{
    const StockCompareSettings shown = parts.settings.CompareInHostUnits(parts.units.MillimetresPerUnit());
    parts.ui.SetCompareRange(shown.tolerance, shown.offset);
}

} // namespace

void StockRemovalChange::Set(const StockRemovalSettings& removal) const
{
    const SimulationSettings::RemovalChange change = settings.SetRemoval(removal);
    // Setting equal values again stops here, so the workspace is not disturbed.
    if (!change.changed)
        return;

    workspace.SetStockRemovalSettings(removal);
    if (change.colouring)
        playback.sectionsValid = false;
}

void CompareInUnits::SetCompare(const StockCompareSettings& compare) const
{
    settings.SetCompare(compare, units.MillimetresPerUnit());
    ShowCompare();
}

void CompareInUnits::SetUnits(MachineUnit unit) const
{
    // The unit is set first because both lines below read it. The stored millimetres stay the
    // same; only the shown numbers change.
    units.Set(unit);
    ui.SetUnitFactor(1.0 / units.MillimetresPerUnit());
    ShowCompareRange(*this);
}

void CompareInUnits::ShowCompare() const
{
    ui.Edit()->compareShown = settings.Compare().enabled;
    ShowCompareRange(*this);
}

} // namespace Ostrel
