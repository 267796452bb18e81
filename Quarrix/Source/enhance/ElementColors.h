#pragma once

#include "Quarrix/Source/enhance/StockModel.h"

#include <glm/vec4.hpp>

namespace Qrx
{
/// The colour of the surface that each toolpath element leaves.
struct ElementColors
{
    std::vector<QRX_API::ElementColorRun> runs;
    std::vector<uint8_t> indexOfElement;
    std::vector<glm::vec4> table;
    uint32_t initialColorIndex = 0; ///< For untouched material, and for elements beyond the list.

    /// Lists the index of every element; runs whose ends descend leave that list as it was.
    void SetRuns(std::span<const QRX_API::ElementColorRun> newRuns);

    /// An index beyond the table has the colour of untouched material, or black when that has none either.
    glm::vec4 ColorOfIndex(uint32_t index) const;
    glm::vec4 ColorOfElement(uint32_t element) const
    {
        return ColorOfIndex(element < indexOfElement.size() ? indexOfElement[element] : initialColorIndex);
    }
};
} // namespace Qrx
