/*
 * Expands runs of toolpath elements into one colour index per element and looks colours up with a
 * fallback.
 */
#include "Quarrix/Source/enhance/ElementColors.h"

#include <algorithm>

namespace Qrx
{
void ElementColors::SetRuns(std::span<const QRX_API::ElementColorRun> newRuns)
{
    runs.assign(newRuns.begin(), newRuns.end());
    if (!std::ranges::is_sorted(runs, {}, &QRX_API::ElementColorRun::endElement))
        return;
    // Runs ending at 3 and 5 with colours 1 and 2 give 1 1 1 2 2, as resizing fills only new
    // entries.
    indexOfElement.clear();
    for (const QRX_API::ElementColorRun& run : runs)
        indexOfElement.resize(run.endElement, static_cast<uint8_t>(run.colorIndex));
}

glm::vec4 ElementColors::ColorOfIndex(uint32_t index) const
{
    if (index < table.size())
        return table[index];
    return initialColorIndex < table.size() ? table[initialColorIndex] : glm::vec4(0.0f);
}
} // namespace Qrx
