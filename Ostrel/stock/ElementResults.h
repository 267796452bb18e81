#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace Ostrel
{

/// The collision kernel gives fractions of a move in this many steps.
constexpr std::int32_t kWholeMove = 65535;

/// Where on the move that ends at `element` a non-cutting part first and last touched the stock, from 0 to 1.
struct ContactRange
{
    std::uint32_t element = 0;
    float first = 1.0f;
    float last = 0.0f;

    bool operator==(const ContactRange&) const = default;
};

/// The contacts of each non-cutting part, by ascending element.
struct PartContacts
{
    std::vector<ContactRange> holder;
    std::vector<ContactRange> shaft;
    std::vector<ContactRange> shoulder;
    std::vector<ContactRange> spindle; ///< The tool record's extra section.

    bool operator==(const PartContacts&) const = default;
};

/// The elements that ran into material although they should not cut, ascending.
struct CutElementLists
{
    std::vector<std::uint32_t> spindleStopped;
    std::vector<std::uint32_t> flaggedRapids; ///< Rapids whose code has bit 64.
    std::vector<std::uint32_t> rapids;        ///< The other rapids.

    bool operator==(const CutElementLists&) const = default;
};

/// What a collision run learns from the stock. The lists are filled only when it is done.
struct FinalElementResult
{
    bool done = false;
    std::uint32_t percent = 0;
    CutElementLists cuts;
    PartContacts contacts;
};

/// The ascending indices of the set bits, which count from the most significant bit of each word.
std::vector<std::uint32_t> CollectSetBits(std::span<const std::uint32_t> words);

/// Decodes the result buffers of the collision kernel: four bits and one pair of fractions for each element.
PartContacts DecodePartContacts(std::span<const std::uint32_t> contactBits, std::span<const std::uint32_t> ranges);

} // namespace Ostrel
