/// What all families of the interface share.
///
/// - Texts are zero-terminated UTF-16 on every platform.
/// - Records are plain data with the natural alignment of a 64-bit platform. One that the host passes is never written.
/// - Every function may be called from any thread. A null view gives the failure value stated with the function.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(_WIN32) && defined(OSTREL_BUILDING_LIBRARY)
#define OSV_API extern "C" __declspec(dllexport)
#elif defined(_WIN32)
#define OSV_API extern "C" __declspec(dllimport)
#else
#define OSV_API extern "C" __attribute__((visibility("default")))
#endif

namespace Ostrel
{

/// A view. The host holds a pointer to it from OSV_CreateView until OSV_CloseView and never looks inside.
class Render;

/// An array that crosses the interface, in either direction. One that the library returns belongs to the view and is
/// valid until the same function is called again or the view is closed.
template <class T>
struct HostArray
{
    const T* data = nullptr;
    std::uint32_t count = 0;
    std::uint32_t reserved = 0;

    /// A null array is empty, whatever its count says.
    constexpr std::size_t size() const { return data ? count : 0; }
    constexpr bool empty() const { return size() == 0; }
    constexpr const T* begin() const { return data; }
    constexpr const T* end() const { return data + size(); }
    constexpr const T& operator[](std::size_t index) const { return data[index]; }
};
static_assert(sizeof(HostArray<int>) == 16 && offsetof(HostArray<int>, count) == 8);

/// The elements of a vector, array or span as a HostArray, which does not own them.
template <class Container>
constexpr auto ToHostArray(const Container& elements)
{
    return HostArray<typename Container::value_type>{elements.data(), static_cast<std::uint32_t>(elements.size())};
}

} // namespace Ostrel
