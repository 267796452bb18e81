#pragma once

#include <cstddef>
#include <exception>

namespace Qrx
{

/// Calls `body(i)` for each i below `count`, on all cores. An exception may not leave an OpenMP loop, so one of
/// those that `body` throws is kept and thrown again when the loop is done.
template <class Body>
void ParallelFor(std::size_t count, const Body& body)
{
    std::exception_ptr failure;
#pragma omp parallel for schedule(static) if (count > 1)
    for (std::size_t i = 0; i < count; ++i)
    {
        try
        {
            body(i);
        }
        catch (...)
        {
#pragma omp critical(ParallelForFailure)
            failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace Qrx
