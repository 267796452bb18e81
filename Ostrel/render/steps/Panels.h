#pragma once

#include <optional>

/// The parts of filling the panels that reach less than the whole view.
namespace Ostrel
{

class Camera;
class SetupSimulation;
class ToolpathData;
class ToolTable;

namespace UI
{
class UIManager;
} // namespace UI

/// The deviation from the part under the cursor: of the Lucidra maps where they are drawn and a camera, which may be
/// null, points into them, else of the stock's own colours.
std::optional<float> DeviationUnderCursor(const SetupSimulation& setup, const Camera* camera);

/// What the list of operations reaches: the toolpath, which may be null, and the tools, which name them, whether
/// the host lets the lists show, and the interface's list.
struct OperationList
{
    const ToolpathData* toolpath;
    const ToolTable& tools;
    bool listsEnabled;
    UI::UIManager& ui;
};

/// Lists the toolpath's operations with their tools, or nothing without a toolpath or where the lists are not shown.
void ShowOperations(const OperationList& parts);

} // namespace Ostrel
