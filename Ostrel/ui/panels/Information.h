#pragma once

#include "Ostrel/ui/InformationRows.h"
#include "Ostrel/ui/toolkit/Shapes.h"
#include "Ostrel/ui/toolkit/Text.h"

#include <optional>

namespace Ostrel::UI
{

/// A label on the left and a value on the right. When both do not fit, the longer gives way.
class TextPair : public UIElement
{
public:
    explicit TextPair(const UIElement* parent) : UIElement(parent, At(kTop).Sized(OfWidth(), Pixels(kLineHeight))) {}

    void Draw(const InformationRow& row, const glm::vec4& labelColor, const glm::vec4& valueColor);

private:
    Text m_label{this, At(kTopLeft, {8, -5})};
    Text m_value{this, At(kTopRight, {-8, -5}), Alignment::Right};
};

/// A title and rows of labelled values. It lets the mouse through to the scene.
class Information : public UIElement
{
public:
    using UIElement::UIElement;

    void SetRows(std::vector<InformationRow> rows);
    const std::vector<InformationRow>& Rows() const { return m_rows; }
    bool HasRows() const { return !m_rows.empty(); }

    void Draw();

    InformationRow title;
    std::optional<glm::vec4> titleValueColor; ///< In place of the theme's.

private:
    std::vector<InformationRow> m_rows;
    Rectangle m_background{this, {}, 0.06f};
    TextPair m_row{this}; ///< Stands in for each row in turn.
    Rectangle m_separator{this};
};

} // namespace Ostrel::UI
