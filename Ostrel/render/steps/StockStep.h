#pragma once

/// The parts of the stock's step that reach less than the whole view.
namespace Ostrel
{

class HostUnits;
class SimulationSettings;
class SimulationWorkspace;

namespace UI
{
class UIManager;
} // namespace UI

/// What taking up the comparison panel reaches: the interface, whose panel the user changes; the settings, which
/// keep the comparison in millimetres; the host's unit, which the panel shows lengths in; and the stock, which is
/// compared with the part by them.
struct ComparePanel
{
    const UI::UIManager& ui;
    SimulationSettings& settings;
    const HostUnits& units;
    SimulationWorkspace& workspace;
};

/// Takes up what the comparison panel shows into the settings, and hands them and the colours shown to the stock.
void UpdateCompareSettings(const ComparePanel& parts);

} // namespace Ostrel
