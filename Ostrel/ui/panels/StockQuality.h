#pragma once

#include "Ostrel/ui/Requests.h"
#include "Ostrel/ui/State.h"
#include "Ostrel/ui/toolkit/Panel.h"
#include "Ostrel/ui/toolkit/Slider.h"

namespace Ostrel::UI
{

/// The quality panel. Its slider has 20 steps of grid quality; while an engine enhances the stock, two more steps
/// above them stand for more enhance iterations.
class StockQuality : public Panel
{
public:
    explicit StockQuality(const UIElement* window);

    void Show(const QualitySettings& settings);
    void ShowRemoval(bool refine, bool simplify);
    void SetEngineAvailable(bool available);

    void Draw(State& state);
    QualityInput Poll();

private:
    int ExtraSteps() const;
    /// The slider's step for the settings.
    int Step() const;
    void DrawSlider();
    /// Checks Refine for an Enhance that no engine can carry out.
    void RefineInPlaceOfEnhance();

    QualitySettings m_settings;
    bool m_refine = true;
    bool m_simplify = true;
    bool m_engineAvailable = true;
    std::optional<int> m_draggedStep; ///< Where the user holds the slider.
    QualityInput m_input;

    Slider m_slider{this, At(kTop, {0, -32}).Pivoted(kCenter).Sized(OfWidth(1, -24), Pixels(26))};
    Text m_lowText{this, At(kTopLeft, {8, -36}), Alignment::Left, LabelText(Label::Low)};
    Text m_highText{this, At(kTopLeft, {-8, -36}), Alignment::Right, LabelText(Label::High)};
    CheckBox m_refineBox{this, CheckBoxPlace(0.25f, -52, 0.5f), LabelText(Label::Refine)};
    CheckBox m_simplifyBox{this, CheckBoxPlace(0.75f, -52, 0.5f), LabelText(Label::Simplify)};
    CheckBox m_lucidraBox{this, CheckBoxPlace(0.5f, -52, 1.0f), LabelText(Label::Lucidra)};
};

} // namespace Ostrel::UI
