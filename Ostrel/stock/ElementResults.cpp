/*
 * Unpacks the bit masks and fractions of the collision kernel into lists. `DecodePartContacts`
 * takes its bits from `CollectSetBits`, whose ascending order also sorts each part's contacts by
 * element.
 */
#include "Ostrel/stock/ElementResults.h"

#include <algorithm>
#include <bit>

namespace Ostrel
{

std::vector<std::uint32_t> CollectSetBits(std::span<const std::uint32_t> words)
{
    std::vector<std::uint32_t> indices;
    for (std::uint32_t word = 0; word < words.size(); ++word)
    {
        // Clears the highest set bit each round, so the indices ascend: 0x80000001 as word 1 gives
        // 32 and 63.
        for (std::uint32_t bits = words[word]; bits != 0; bits ^= std::bit_floor(bits))
            indices.push_back(32 * word + static_cast<std::uint32_t>(std::countl_zero(bits)));
    }
    return indices;
}

PartContacts DecodePartContacts(std::span<const std::uint32_t> contactBits, std::span<const std::uint32_t> ranges)
{
    PartContacts contacts;
    std::vector<ContactRange>* const listOfBit[] = {&contacts.holder, &contacts.shaft, &contacts.shoulder,
                                                    &contacts.spindle};
    const auto fraction = [&](std::size_t index)
    { return std::min(static_cast<float>(ranges[index]) / kWholeMove, 1.0f); };

    for (const std::uint32_t bit : CollectSetBits(contactBits))
    {
        // Bit 10 is element 2, part 2 (the shoulder), with its fractions at `ranges[4]` and
        // `ranges[5]`. Bits whose pair lies past the buffer are dropped.
        const std::uint32_t element = bit / 4;
        if (2 * std::size_t{element} + 1 < ranges.size())
            listOfBit[bit % 4]->push_back({element, fraction(2 * element), fraction(2 * element + 1)});
    }
    return contacts;
}

} // namespace Ostrel
