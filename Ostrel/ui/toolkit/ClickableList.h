#pragma once

#include "Ostrel/ui/toolkit/Shapes.h"
#include "Ostrel/ui/toolkit/Text.h"

#include <optional>

namespace Ostrel::UI
{

/// A scrolling table of texts under a heading row, in which a click selects a row. Only the rows in view cost anything.
class ClickableList : public UIElement
{
public:
    struct Column
    {
        std::u16string title;
        float share; ///< Of the list's width.
    };
    using Row = std::vector<std::u16string>; ///< One text a column.

    ClickableList(const UIElement* parent, const Placement& placement, std::vector<Column> columns);

    void SetRows(std::vector<Row> rows) { m_rows = std::move(rows); }
    const std::vector<Row>& Rows() const { return m_rows; }

    /// The height in pixels at which every row is in view.
    float ContentHeight() const;

    /// Returns the row that was clicked in this frame.
    std::optional<std::size_t> Draw();

    std::optional<std::size_t> selectedRow;

private:
    class ScrollBar : public UIElement
    {
    public:
        explicit ScrollBar(const UIElement* list);

        /// `offset` and `shown` are the rows above the view and in it, as fractions of all rows; a drag moves `offset`.
        void Draw(double& offset, double shown);
        bool IsDragging() const { return m_grabbedAt.has_value(); }

    private:
        Rectangle m_track{this, {}, 1.0f};
        Rectangle m_thumb{this, At(kTopLeft), 1.0f};
        std::optional<double> m_grabbedAt; ///< From the thumb's top to the cursor, as a fraction of the bar.
    };

    void OnWheelInside(double delta) override { m_scrollOffset -= delta; }

    std::optional<std::size_t> DrawRows(double rowsInView, bool scrolls);
    void DrawCell(std::size_t column, std::u16string_view text, const glm::vec4& color);

    std::vector<Column> m_columns;
    std::vector<Row> m_rows;
    double m_scrollOffset = 0.0; ///< Rows above the view.

    Rectangle m_background{this};
    Rectangle m_row{this}; ///< Stands in for each row in turn, and its cell for each text.
    Text m_cell{&m_row, {}};
    ScrollBar m_scrollBar{this};
};

} // namespace Ostrel::UI
