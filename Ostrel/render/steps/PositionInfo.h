#pragma once

/// The read-outs of where the tool and the machine's axes are, as far as they reach less than the whole view.
namespace Ostrel
{

class Machine;

namespace UI
{
class UIManager;
} // namespace UI

/// What the read-out of the machine's axes reaches: the machine, whose axes and their positions it lists, and the
/// interface, whose sliders show them.
struct AxisReadout
{
    const Machine& machine;
    UI::UIManager& ui;
};

/// Shows the positions of the machine's axes on their sliders, while the sliders are shown.
void UpdateAxisPositions(const AxisReadout& parts);

} // namespace Ostrel
