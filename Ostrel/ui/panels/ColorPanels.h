#pragma once

#include "Ostrel/ui/Requests.h"
#include "Ostrel/ui/toolkit/ColorPicker.h"
#include "Ostrel/ui/toolkit/Panel.h"

// Both panels clear `shown` when they are closed, and set `request` when a swatch is pressed.
namespace Ostrel::UI
{

/// The six colours that the stock takes in turn, by operation or by tool.
class StockColorSetting : public Panel
{
public:
    explicit StockColorSetting(const UIElement* window) : Panel(window, 82, 0.0f) {}

    void Draw(bool& shown, std::optional<ColorRequest>& request);

private:
    ColorPicker m_picker{this};
};

/// The three colours of the comparison.
class StockCompareColors : public Panel
{
public:
    explicit StockCompareColors(const UIElement* window) : Panel(window, 80, kRoundness) {}

    void Draw(bool& shown, std::optional<ColorRequest>& request);

private:
    ColorPicker m_picker{this};
    Text m_caption{this, {}, Alignment::Center};
};

} // namespace Ostrel::UI
