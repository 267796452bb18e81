/*
 * Draws a table whose heading stays in place while its rows scroll by fractions of a row. Draw
 * lets Update deliver the input, clamps the scroll offset, lets the scroll bar move it and then
 * paints the rows from the result, so that a drag shows in the same frame. One row element and one
 * text cell serve the heading and the rows alike, which makes the order matter: Draw sets the
 * row's corner and size, and DrawRows then changes only its vertical offset.
 */
#include "Ostrel/ui/toolkit/ClickableList.h"

#include <algorithm>

namespace Ostrel::UI
{
namespace
{
constexpr float kHeadingHeight = 24.0f;
constexpr float kBottomMargin = 5.0f;
constexpr float kFadeLength = 7.0f;
constexpr float kTextIndent = 8.0f;
constexpr float kScrollBarRoom = 10.0f;
constexpr float kShortestThumb = 12.0f;
constexpr double kRowTolerance = 0.05; // the list's height is snapped to whole pixels
} // namespace

ClickableList::ScrollBar::ScrollBar(const UIElement* list)
    : UIElement(list, At(kTopRight, {-4, -kLineHeight}).Sized(Pixels(6), OfHeight(1, -kBottomMargin - kLineHeight)))
{
}

void ClickableList::ScrollBar::Draw(double& offset, double shown)
{
    const Rect bar = GetRect();
    // The shortest thumb is measured against a bar of at least 24 pixels, so this minimum never
    // asks for more than half the bar. A bar of 240 pixels that shows 0.01 of the rows gets a
    // thumb of 12 / 240 = 0.05.
    const double thumb = std::max<double>(shown, kShortestThumb / std::max(GetPixelSize().y, 2.0f * kShortestThumb));
    // The list draws the bar only while some rows are out of view, which keeps the divisor above
    // zero. At the largest offset, 1 - shown, the thumb has moved by 1 - thumb and rests on the
    // bar's lower end.
    const double travel = (1.0 - thumb) / (1.0 - shown); // of the thumb, for each unit of offset
    const double cursor = (bar.Top() - GetSurface().Cursor().y) / bar.size.y;

    if (m_thumb.IsPressed())
        m_grabbedAt = cursor - offset * travel;
    else if (Context().leftButton != InputState::Held)
        m_grabbedAt.reset();
    if (m_grabbedAt)
        offset = std::clamp((cursor - *m_grabbedAt) / travel, 0.0, 1.0 - shown);

    m_thumb.position.y = static_cast<float>(1.0 - offset * travel);
    m_thumb.height = OfHeight(static_cast<float>(thumb));
    m_track.Draw(Theme().separator);
    m_thumb.Draw(Theme().textSecondary);
}

ClickableList::ClickableList(const UIElement* parent, const Placement& placement, std::vector<Column> columns)
    : UIElement(parent, placement), m_columns(std::move(columns))
{
}

float ClickableList::ContentHeight() const
{
    return kHeadingHeight + static_cast<float>(m_rows.size()) * kLineHeight + kBottomMargin;
}

std::optional<std::size_t> ClickableList::Draw()
{
    const auto rowCount = static_cast<double>(m_rows.size());
    const double rowsInView = std::max(GetPixelSize().y - kHeadingHeight - kBottomMargin, 0.0f) / kLineHeight;
    // With 10 rows, 9.96 rows in view count as all of them and no scroll bar appears.
    const bool scrolls = rowsInView + kRowTolerance < rowCount;
    Update();
    // The wheel may have gone past either end, and SetRows may have left fewer rows, so the offset
    // is brought into range before it serves as an index.
    m_scrollOffset = scrolls ? std::clamp(m_scrollOffset, 0.0, rowCount - rowsInView) : 0.0;

    ClaimMouse();
    m_background.Draw(Theme().popupBackground);
    if (scrolls)
    {
        double offset = m_scrollOffset / rowCount;
        m_scrollBar.Draw(offset, rowsInView / rowCount);
        if (m_scrollBar.IsDragging())
            m_scrollOffset = offset * rowCount;
    }

    m_row.Place(At(kTopLeft, {0, -5}).Sized(OfWidth(1, scrolls ? -kScrollBarRoom : 0.0f), Pixels(kLineHeight)));
    for (std::size_t column = 0; column < m_columns.size(); ++column)
        DrawCell(column, m_columns[column].title, Theme().text);
    return DrawRows(rowsInView, scrolls);
}

std::optional<std::size_t> ClickableList::DrawRows(double rowsInView, bool scrolls)
{
    // A row that has slid partly under the heading, or over the bottom edge, takes the mouse only where it is seen.
    Rect rowsArea = GetRect();
    const float pixel = GetSurface().PixelSize().y;
    rowsArea.origin.y += kBottomMargin * pixel;
    rowsArea.size.y -= (kHeadingHeight + kBottomMargin) * pixel;
    const bool cursorOnRows = rowsArea.Contains(GetSurface().Cursor());

    std::optional<std::size_t> clicked;
    for (auto index = static_cast<std::size_t>(m_scrollOffset); index < m_rows.size(); ++index)
    {
        // A row fades as it slides under the heading or over the bottom edge.
        const double top = static_cast<double>(index) - m_scrollOffset;
        // The larger of the parts beyond the top and the bottom of the view. With 3.5 pixels
        // hidden the opacity is 0.5, and from 7 on the row is gone.
        const auto hiddenPixels = static_cast<float>(std::max({-top, top + 1.0 - rowsInView, 0.0})) * kLineHeight;
        const float opacity = scrolls ? 1.0f - hiddenPixels / kFadeLength : 1.0f;
        // Rows after an invisible one lower down lie lower still. An invisible first row is merely
        // skipped, as those after it can still show.
        if (opacity <= 0.0f && top > 0.0)
            break;
        if (opacity <= 0.0f)
            continue;

        m_row.pixelOffset.y = -(kHeadingHeight + static_cast<float>(top) * kLineHeight);
        if (cursorOnRows && m_row.IsPressed())
            clicked = index;
        const bool selected = selectedRow == index;
        if (selected || (cursorOnRows && m_row.IsHovered() && !(scrolls && m_scrollBar.IsDragging())))
            m_row.Draw(Faded(selected ? Theme().buttonSelected : Theme().buttonHover, opacity));
        // A row with too few texts leaves its last columns blank, and surplus texts are ignored.
        for (std::size_t column = 0; column < std::min(m_columns.size(), m_rows[index].size()); ++column)
            DrawCell(column, m_rows[index][column], Faded(selected ? Theme().text : Theme().textSecondary, opacity));
    }
    if (clicked)
        selectedRow = clicked;
    return clicked;
}

void ClickableList::DrawCell(std::size_t column, std::u16string_view text, const glm::vec4& color)
{
    float left = 0.0f;
    for (std::size_t before = 0; before < column; ++before)
        left += m_columns[before].share;

    m_cell.Place(At({left, 1.0f}, {kTextIndent, 1}).Pivoted(kTopLeft));
    const bool last = column + 1 == m_columns.size();
    // A text starts 8 pixels into its column and may end 6 pixels into the next, 2 short of the
    // text there. The last column has no neighbour, so it gives up the indent to stay inside the
    // row.
    m_cell.maximumWidth = m_row.GetPixelSize().x * m_columns[column].share - (last ? kTextIndent : 0.0f) - 2.0f;
    m_cell.SetText(text);
    m_cell.Draw(color);
}

} // namespace Ostrel::UI
