#pragma once

#include "Ostrel/ui/State.h"
#include "Ostrel/ui/toolkit/InputField.h"
#include "Ostrel/ui/toolkit/Panel.h"

namespace Ostrel::UI
{

/// The legend of the comparison: a colour bar between the two limits of the tolerance band.
class StockCompare : public UIElement
{
public:
    explicit StockCompare(const UIElement* window)
        : UIElement(window, At(kRight, {-72, 0}).Pivoted(kLeft).Sized(Pixels(48), OfHeight(0.5f)))
    {
    }

    void Draw(const Comparison& comparison);

private:
    Rectangle m_background{this, {}, Panel::kRoundness};
    Gradient m_upperBar{this, At(kCenter).Pivoted(kBottom).Sized(OfWidth(1, -8), OfHeight(0.5f, -28))};
    Gradient m_lowerBar{this, At(kCenter).Pivoted(kTop).Sized(OfWidth(1, -8), OfHeight(0.5f, -28))};
    Text m_upperText{this, At(kTop, {0, -4}).Sized(OfWidth(), Pixels(24)), Alignment::Center};
    Text m_lowerText{this, At(kBottom, {0, 4}).Sized(OfWidth(), Pixels(24)), Alignment::Center};
};

/// Switches the three classes of deviation on and off, and sets the tolerance band.
class StockCompareVisibility : public Panel
{
public:
    explicit StockCompareVisibility(const UIElement* window) : Panel(window, 106, kRoundness) {}

    void Draw(Comparison& comparison);

private:
    static constexpr float kBoxShare = 0.3f;
    static constexpr float kFieldShare = 0.26f;

    CheckBox m_less{this, CheckBoxPlace(0.17f, -24, kBoxShare), LabelText(Label::Less)};
    CheckBox m_within{this, CheckBoxPlace(0.5f, -24, kBoxShare), LabelText(Label::Range)};
    CheckBox m_greater{this, CheckBoxPlace(0.83f, -24, kBoxShare), LabelText(Label::Greater)};
    InputPair m_range{this, -64, kFieldShare};
    InputPair m_stockToLeave{this, -81, kFieldShare};
};

} // namespace Ostrel::UI
