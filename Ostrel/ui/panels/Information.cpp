/*
 * Lays out a title and labelled values from top to bottom, sharing the width of each line between
 * label and value. SetRows fixes the height in advance, and Draw then moves one text pair down the
 * panel, so both must count row heights alike.
 */
#include "Ostrel/ui/panels/Information.h"

#include "Ostrel/ui/toolkit/Panel.h"

#include <algorithm>

namespace Ostrel::UI
{
namespace
{
constexpr float kTitleHeight = 16.0f;
constexpr float kHeadingGap = 8.0f;
constexpr float kMargin = 5.0f;
constexpr float kSideMargins = 16.0f;
constexpr float kPairGap = 6.0f;

float RowHeight(const InformationRow& row)
{
    return kLineHeight + (row.heading ? kHeadingGap : 0.0f);
}
} // namespace

void TextPair::Draw(const InformationRow& row, const glm::vec4& labelColor, const glm::vec4& valueColor)
{
    m_label.SetText(row.label);
    m_value.SetText(row.value);
    // The pair is reused for each row, so the limits of the previous one are lifted before
    // measuring.
    m_label.maximumWidth = m_value.maximumWidth = 0.0f;

    const float room = GetPixelSize().x - kSideMargins - (row.label.empty() || row.value.empty() ? 0.0f : kPairGap);
    // In a room of 200, a label of 150 and a value of 120 get 100 each. A label of 50 keeps its
    // width and leaves the value 150.
    m_label.maximumWidth = std::max(room - m_value.Width(), room / 2.0f);
    m_value.maximumWidth = room - m_label.Width();
    m_label.Draw(labelColor);
    m_value.Draw(valueColor);
}

void Information::SetRows(std::vector<InformationRow> rows)
{
    m_rows = std::move(rows);
    height = Pixels(kTitleHeight + kMargin);
    for (const InformationRow& row : m_rows)
        height.size += RowHeight(row);
}

void Information::Draw()
{
    m_background.Draw(Theme().popupBackground);
    // The last frame left the pair at the bottom row.
    m_row.pixelOffset.y = 0.0f;
    m_row.Draw(title, Theme().text, titleValueColor.value_or(Theme().textDim));

    float y = kTitleHeight;
    for (const InformationRow& row : m_rows)
    {
        // Compared by address, since two rows may hold the same text.
        if (&row != &m_rows.front())
        {
            m_separator.Place(SeparatorPlace(-kMargin - y));
            m_separator.Draw(Theme().separator);
        }
        y += RowHeight(row);
        // The height is added first, so a heading's gap falls above its text: from 16, a heading
        // goes to -24 and a plain row to -16.
        m_row.pixelOffset.y = kLineHeight - y;
        m_row.Draw(row, row.heading ? Theme().text : Theme().textSecondary, Theme().text);
    }
}

} // namespace Ostrel::UI
