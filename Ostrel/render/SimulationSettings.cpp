#include "Ostrel/render/SimulationSettings.h"

#include "Ostrel/render/HostShared.h"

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
    return Ostrel::CompareInHostUnits(m_compare, millimetresPerUnit);
}

void SimulationSettings::TakeComparePanel(bool enabled, double tolerance, double offset, double millimetresPerUnit)
{
    const StockCompareSettings shown = CompareInHostUnits(millimetresPerUnit);
    m_compare.enabled = enabled;
    if (tolerance != shown.tolerance)
        m_compare.tolerance = static_cast<float>(tolerance * millimetresPerUnit);
    if (offset != shown.offset)
        m_compare.offset = static_cast<float>(offset * millimetresPerUnit);
}

} // namespace Ostrel
