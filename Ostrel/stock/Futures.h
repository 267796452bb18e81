#pragma once

#include <chrono>
#include <future>

namespace Ostrel
{

/// Whether the future has a result that has not been taken yet. Never blocks.
template <class T>
bool IsReady(const std::future<T>& future)
{
    return future.valid() && future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

} // namespace Ostrel
