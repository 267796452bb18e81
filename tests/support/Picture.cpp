/*
 * Reads pixels from a packed three-byte buffer, finds the box around those that match, hands the
 * picture to SavePng, and polls conditions for tests.
 */
#include "tests/support/HostWindow.h"

#include "tests/support/Png.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace Testing
{

Rgb Picture::At(int x, int y) const
{
    // In a picture 10 wide, (2, 1) starts at byte 3 * (1 * 10 + 2) = 36.
    const size_t first = 3 * (static_cast<size_t>(y) * width + x);
    return {pixels.at(first), pixels.at(first + 1), pixels.at(first + 2)};
}

Picture::Region Picture::Find(const Rgb& color, int tolerance) const
{
    const auto near = [&](int a, int b) { return std::abs(a - b) <= tolerance; };
    return Find([&](const Rgb& pixel) { return std::ranges::equal(pixel, color, near); });
}

Picture::Region Picture::Find(const std::function<bool(const Rgb&)>& matches) const
{
    // Starts inside out, so the first match pulls left and top in; without a match they stay at
    // width and height.
    Region region{.left = width, .top = height};
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            if (matches(At(x, y)))
                region = {std::min(region.left, x), std::min(region.top, y), std::max(region.right, x), y,
                          region.count + 1};
        }
    }
    return region;
}

void Picture::Save(const std::string& name) const
{
    SavePng(name, width, height, pixels, RowOrder::TopFirst);
}

bool Eventually(const std::function<bool()>& condition)
{
    using namespace std::chrono;
    // The condition is tested before the clock, so it runs at least once and a late success still
    // counts.
    for (const auto deadline = steady_clock::now() + 60s; !condition(); std::this_thread::sleep_for(10ms))
    {
        if (steady_clock::now() > deadline)
            return false;
    }
    return true;
}

} // namespace Testing
