/*
 * Turns the stock settings into slider steps and check boxes, and the user's changes into a
 * `QualityInput`. `Show`, `ShowRemoval` and `SetEngineAvailable` bring in values from outside,
 * `Draw` edits the panel's copies and notes changes in `m_input`, and `Poll` hands the notes over
 * and empties them. A slider change is noted only once the drag has ended.
 */
#include "Ostrel/ui/panels/StockQuality.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Ostrel::UI
{
namespace
{
constexpr int kBaseSteps = 20;
constexpr int kExtraSteps = 2;
constexpr std::uint32_t kBaseIterations = 3;
constexpr float kHeight = 96.0f;
constexpr float kBoxRow = 52.0f;
constexpr float kBoxRowPitch = 44.0f;
} // namespace

StockQuality::StockQuality(const UIElement* window) : Panel(window, kHeight, 0.0f)
{
    m_slider.zoomable = false;
    m_lucidraBox.SetHorizontal(true);
}

void StockQuality::Show(const QualitySettings& settings)
{
    m_settings = settings;
    if (m_settings.enhance && !m_engineAvailable)
    {
        m_settings.enhance = false;
        RefineInPlaceOfEnhance();
    }
}

void StockQuality::ShowRemoval(bool refine, bool simplify)
{
    m_refine = refine;
    m_simplify = simplify;
}

void StockQuality::SetEngineAvailable(bool available)
{
    if (std::exchange(m_engineAvailable, available) == available)
        return;
    const bool wasEnhancing = m_settings.enhance;
    // An engine that appears takes over a checked Refine in the extended range. One that goes away
    // clears Enhance, which is why the old value is saved first.
    m_settings.enhance = available && (m_settings.enhance || (m_refine && m_settings.extendedRange));
    if (!available && wasEnhancing)
        RefineInPlaceOfEnhance();
}

void StockQuality::RefineInPlaceOfEnhance()
{
    // Without the engine nothing enhances the stock, so it is refined in its place.
    if (!m_refine)
        m_input.refine = m_refine = true;
}

int StockQuality::ExtraSteps() const
{
    return m_settings.extendedRange && m_engineAvailable ? kExtraSteps : 0;
}

int StockQuality::Step() const
{
    // A NaN fails the comparison and counts as 0, like a negative quality. 0.47 gives lround(9.4)
    // = 9.
    const double quality = m_settings.quality > 0.0 ? std::min(m_settings.quality, 1.0) : 0.0;
    const auto step = static_cast<int>(std::lround(quality * kBaseSteps));
    if (step < kBaseSteps || m_settings.iterations <= kBaseIterations)
        return step;
    // Iterations exceed 3 here, so the unsigned subtraction cannot wrap. With both extra steps on
    // offer, 4 iterations give 20 + 1 = 21, and 9 give 22.
    return step + static_cast<int>(std::min<std::uint32_t>(m_settings.iterations - kBaseIterations, ExtraSteps()));
}

void StockQuality::DrawSlider()
{
    m_slider.steps = kBaseSteps + ExtraSteps();
    // A held step outranks the settings, so a `Show` during a drag does not move the slider.
    double value = static_cast<double>(m_draggedStep.value_or(Step())) / m_slider.steps;
    if (m_slider.Draw(value))
        m_draggedStep = static_cast<int>(std::lround(value * m_slider.steps));
    if (!m_draggedStep || m_slider.IsDragging())
        return;

    const int step = *std::exchange(m_draggedStep, std::nullopt);
    if (step == Step())
        return;
    // Steps above 20 keep the quality at 1.0 and go into the iterations: in the extended range
    // step 22 gives 3 + 2 = 5, while step 15 gives 0.75 and 3.
    m_settings.quality = static_cast<double>(std::min(step, kBaseSteps)) / kBaseSteps;
    if (m_settings.extendedRange)
        m_settings.iterations = kBaseIterations + static_cast<std::uint32_t>(std::max(step - kBaseSteps, 0));
    m_input.level = {m_settings.quality, m_settings.iterations};
}

void StockQuality::Draw(State& state)
{
    // An enhancing engine does the refining and simplifying itself.
    const bool enhancing = m_engineAvailable && m_settings.enhance;
    const bool offersRefine = !(enhancing && m_settings.extendedRange);
    const bool twoBoxRows = enhancing && offersRefine;
    height = Pixels(kHeight + (twoBoxRows ? kBoxRowPitch : 0.0f));

    DrawFrame(LabelText(Label::Quality));
    m_lowText.Draw(Theme().textSecondary);
    m_highText.Draw(Theme().textSecondary);
    DrawSlider();

    if (offersRefine)
    {
        const bool refineDisabled = m_engineAvailable && (m_settings.enhance || m_settings.lucidra);
        if (m_refineBox.Draw(m_refine, refineDisabled))
            m_input.refine = m_refine;
        // `m_refine` may have been flipped just above, so this box follows it in the same pass.
        if (m_simplifyBox.Draw(m_simplify, state.compareShown || !m_refine || refineDisabled))
            m_input.simplify = m_simplify;
    }
    // Takes the first row when the other boxes are absent, else the second at -52 - 44 = -96.
    m_lucidraBox.pixelOffset.y = -kBoxRow - (twoBoxRows ? kBoxRowPitch : 0.0f);
    if (enhancing && m_lucidraBox.Draw(m_settings.lucidra))
        m_input.lucidra = m_settings.lucidra;

    if (DrawCloseButton())
        state.stockQualityShown = false;
}

QualityInput StockQuality::Poll()
{
    return std::exchange(m_input, {});
}

} // namespace Ostrel::UI
