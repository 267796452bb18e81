#pragma once

#include "Ostrel/Stock.h"

namespace Ostrel
{

/// How the host and the user asked the stock to be removed and compared with the part: the part of a view that the
/// removal and comparison setters, the quality and comparison panels and the toolbar's colourings change. The view
/// keeps the comparison's lengths in millimetres, and takes and gives them in the host's unit by the rules that the
/// host's readings follow too (HostShared.h). Used under the view lock.
class SimulationSettings
{
public:
    /// What a change of the removal settings asks of the view besides.
    struct RemovalChange
    {
        bool changed = false;   ///< The stock is to be removed by the new settings.
        bool colouring = false; ///< The playback's sections are coloured by tool or operation anew.
    };

    RemovalChange SetRemoval(const StockRemovalSettings& settings);
    const StockRemovalSettings& Removal() const { return m_removal; }

    /// In the host's unit, of which `millimetresPerUnit` millimetres make one.
    void SetCompare(const StockCompareSettings& settings, double millimetresPerUnit);
    StockCompareSettings CompareInHostUnits(double millimetresPerUnit) const;

    /// In millimetres.
    const StockCompareSettings& Compare() const { return m_compare; }

    /// Takes what the comparison panel shows, in the host's unit: only the lengths that the user changed there are
    /// converted back, so that the lengths the host gave stay as they were given.
    void TakeComparePanel(bool enabled, double tolerance, double offset, double millimetresPerUnit);

private:
    StockRemovalSettings m_removal;
    StockCompareSettings m_compare; ///< In millimetres.
};

} // namespace Ostrel
