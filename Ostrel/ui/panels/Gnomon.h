#pragma once

#include "Ostrel/ui/Requests.h"
#include "Ostrel/ui/State.h"
#include "Ostrel/ui/toolkit/InputField.h"
#include "Ostrel/ui/toolkit/Panel.h"

#include <array>

namespace Ostrel::UI
{

/// The coordinate panel: the position of the cross-section plane or of the workpiece, as numbers to type over.
class Gnomon : public Panel
{
public:
    /// A row for each axis that has a label. The position is in millimetres.
    using RowLabels = std::array<std::optional<Label>, 3>;

    explicit Gnomon(const UIElement* window);

    void Configure(GnomonMode mode, Label title, const RowLabels& rows, const glm::vec3& position);
    void Hide();
    /// Hides the panel, and has the next poll say so.
    void Close();

    /// `None` while the panel is hidden.
    GnomonMode Mode() const { return visible ? m_mode : GnomonMode::None; }

    void Draw(double unitFactor);
    GnomonInput Poll();

private:
    GnomonMode m_mode = GnomonMode::None;
    Label m_title = Label::CrossSectionPlane;
    RowLabels m_labels;
    glm::vec3 m_position{0.0f};
    GnomonInput m_input;

    std::array<InputPair, 3> m_rows;
    Rectangle m_separator{this};
};

/// The two check boxes under the coordinate panel of the cross-section plane.
class CuttingPlaneSettings : public UIElement
{
public:
    explicit CuttingPlaneSettings(const UIElement* window)
        : UIElement(window, At(kTopRight, {-6, 0}).Sized(Pixels(Panel::kWidth), Pixels(44)))
    {
    }

    void Draw(State& state);

private:
    Rectangle m_background{this};
    CheckBox m_toolPlane{this, CheckBoxPlace(0.25f, -2, 0.5f), LabelText(Label::ToolPlane)};
    CheckBox m_workpiece{this, CheckBoxPlace(0.75f, -2, 0.5f), LabelText(Label::Workpiece)};
};

} // namespace Ostrel::UI
