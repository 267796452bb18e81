/*
 * Draws swatches of the theme's colours and reports a pressed one as a request that holds its
 * target, index and present colour. Each panel has a single picker, placed anew for each swatch in
 * turn. The request is left as it was when no swatch is pressed.
 */
#include "Ostrel/ui/panels/ColorPanels.h"

namespace Ostrel::UI
{

void StockColorSetting::Draw(bool& shown, std::optional<ColorRequest>& request)
{
    constexpr std::size_t kFirstLoopColor = 2;
    constexpr float kPitch = 34.0f;

    DrawFrame(LabelText(Label::ColorLoop));
    float x = 8.0f;
    // The index counts from the start of the theme's array, so the first swatch reports 2, not 0.
    for (std::size_t index = kFirstLoopColor; index < ColorTheme::kStockColorCount; ++index, x += kPitch)
    {
        const glm::vec4& color = Theme().stockColors[index];
        if (m_picker.Draw(At(kTopLeft, {x, -65.0f}).Pivoted(kBottomLeft), color))
            request = {ColorRequest::Target::StockColor, index, color};
    }
    // Can only clear the flag; opening the panel is up to the caller.
    shown &= !DrawCloseButton();
}

void StockCompareColors::Draw(bool& shown, std::optional<ColorRequest>& request)
{
    const struct
    {
        float x;
        Label caption;
        ColorRequest::Target target;
        glm::vec4 color;
    } swatches[] = {
        {0.17f, Label::Less, ColorRequest::Target::CompareMin, Theme().compareMin},
        {0.5f, Label::Range, ColorRequest::Target::CompareGood, Theme().compareGood},
        {0.83f, Label::Greater, ColorRequest::Target::CompareMax, Theme().compareMax},
    };

    DrawFrame(LabelText(Label::CompareColors));
    for (const auto& swatch : swatches)
    {
        if (m_picker.Draw(At({swatch.x, 1.0f}, {0, -26}).Pivoted(kTop), swatch.color))
            request = {swatch.target, 0, swatch.color};
        m_caption.Place(At({swatch.x, 1.0f}, {0, -56}).Pivoted(kTop));
        // Keeps each caption within its third of the panel.
        m_caption.maximumWidth = kWidth / 3.0f;
        m_caption.SetText(LabelText(swatch.caption));
        m_caption.Draw(Theme().text);
    }
    shown &= !DrawCloseButton();
}

} // namespace Ostrel::UI
