#pragma once

#include "Ostrel/Machine.h"
#include "Ostrel/Stock.h"
#include "Ostrel/render/FrameTasks.h"

namespace Ostrel
{

class HostUnits;
struct PlaybackState;

namespace UI
{
class UIManager;
} // namespace UI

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

/// What a change of the removal settings reaches, from the host, the quality panel or the toolbar: the settings, the
/// stock that is removed by them, and the playback's sections, which are coloured by tool or operation anew.
struct StockRemovalChange
{
    using IsRecordOfParts = void;

    SimulationSettings& settings;
    SimulationWorkspace& workspace;
    PlaybackState& playback;

    void Set(const StockRemovalSettings& removal) const;
};

template <>
StockRemovalChange PartsOf<StockRemovalChange>(Render& view);

/// What the comparison's settings and the host's unit reach together: the settings, which keep the comparison's
/// lengths in millimetres, the unit, and the interface, which shows those lengths in the unit.
struct CompareInUnits
{
    using IsRecordOfParts = void;

    SimulationSettings& settings;
    HostUnits& units;
    UI::UIManager& ui;

    /// In the host's unit.
    void SetCompare(const StockCompareSettings& compare) const;
    void SetUnits(MachineUnit unit) const;

    /// Shows the comparison's settings as the view keeps them.
    void ShowCompare() const;
};

template <>
CompareInUnits PartsOf<CompareInUnits>(Render& view);

} // namespace Ostrel
