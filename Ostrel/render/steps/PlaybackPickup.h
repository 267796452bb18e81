#pragma once

/// The parts of settling a frame's playback position that reach less than the whole view.
namespace Ostrel
{

class SimulationSettings;
class ToolpathData;
class ToolTable;
struct PlaybackState;

namespace UI
{
class UIManager;
} // namespace UI

/// What the marks of the progress slider reach: the toolpath, whether the playback shows them, the removal settings,
/// which colour the stock by tool or by operation, and the tools, whose colours they take, and the interface's slider.
struct ProgressSectionMarks
{
    const ToolpathData& toolpath;
    const PlaybackState& playback;
    const SimulationSettings& settings;
    const ToolTable& tools;
    UI::UIManager& ui;
};

/// Marks the operations or the tools on the progress slider, coloured as the stock is, or clears the marks.
void UpdateProgressSections(const ProgressSectionMarks& parts);

} // namespace Ostrel
