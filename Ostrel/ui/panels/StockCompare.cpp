/*
 * Draws the legend of the stock comparison and the panel that edits its settings. The legend only
 * reads the caller's `Comparison`. The panel writes accepted entries straight back, so the next
 * legend drawn from it shows them.
 */
#include "Ostrel/ui/panels/StockCompare.h"

#include "Ostrel/ui/Format.h"

#include <algorithm>

namespace Ostrel::UI
{

void StockCompare::Draw(const Comparison& comparison)
{
    constexpr float kNarrowest = 48.0f;
    constexpr float kRightMargin = 24.0f;
    constexpr float kTextMargins = 6.0f;

    m_upperText.SetText(FormatSignificant(comparison.stockToLeave + comparison.range));
    m_lowerText.SetText(FormatSignificant(comparison.stockToLeave - comparison.range));
    // The texts must be set before they are measured. Widths of 30 and 50 give max(48, 36, 56) =
    // 56, and the offset below becomes -80, which keeps the right edge in place.
    width = Pixels(std::max({kNarrowest, m_upperText.Width() + kTextMargins, m_lowerText.Width() + kTextMargins}));
    pixelOffset.x = -kRightMargin - width.size;

    ClaimMouse();
    m_background.Draw(Theme().popupBackground);
    m_upperBar.Draw(Theme().compareGood, Theme().compareMax);
    m_lowerBar.Draw(Theme().compareMin, Theme().compareGood);
    m_upperText.Draw(Theme().text);
    m_lowerText.Draw(Theme().text);
}

void StockCompareVisibility::Draw(Comparison& comparison)
{
    DrawFrame(LabelText(Label::CompareVisibility));
    m_less.Draw(comparison.lessShown);
    m_within.Draw(comparison.rangeShown);
    m_greater.Draw(comparison.greaterShown);

    const auto range = m_range.Draw(LabelText(Label::CompareRange), Theme().text, FormatSignificant(comparison.range));
    // Tested after narrowing to float, so an entry too small for a float is refused like zero, a
    // negative or NaN.
    if (range && static_cast<float>(*range) > 0.0f)
        comparison.range = static_cast<float>(*range);
    if (const auto stockToLeave = m_stockToLeave.Draw(LabelText(Label::StockToLeave), Theme().text,
                                                      FormatSignificant(comparison.stockToLeave)))
        comparison.stockToLeave = static_cast<float>(*stockToLeave);
}

} // namespace Ostrel::UI
