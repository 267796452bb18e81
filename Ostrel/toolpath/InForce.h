/// Look-ups in lists whose records each hold from a move on, up to the next record's.
#pragma once

#include <cstdint>
#include <functional>

namespace Ostrel
{

/// The index of the last record that begins at or before `position`; -1 when there is none.
///
/// The lists come from the host. One that is out of order gives some valid index, where the standard searches would
/// have undefined behaviour.
template <class Records, class Position, class Projection = std::identity>
int LastBeginningBy(const Records& records, Position position, Projection begin = {})
{
    int before = -1;
    for (int after = static_cast<int>(records.size()); after - before > 1;)
    {
        const int middle = before + (after - before) / 2;
        (std::invoke(begin, records[middle]) <= position ? before : after) = middle;
    }
    return before;
}

/// The same for records with a `firstMove`, where the first record also holds before it begins.
/// -1 only for an empty list.
template <class Records>
int FindRecordInForce(const Records& records, std::uint32_t move)
{
    const int index = LastBeginningBy(records, move, &Records::value_type::firstMove);
    return index < 0 && !records.empty() ? 0 : index;
}

} // namespace Ostrel
