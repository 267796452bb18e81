/*
 * Writes pixels to a PNG file if the environment names a folder, and otherwise leaves the disk
 * alone.
 */
#include "tests/support/Png.h"

#include <stb_image_write.h>

#include <cstdlib>
#include <filesystem>

namespace Testing
{

void SavePng(const std::string& name, int width, int height, std::span<const std::uint8_t> pixels, RowOrder order)
{
    const char* folder = std::getenv("OSTREL_SCREENSHOTS");
    if (!folder || width <= 0 || height <= 0)
        return;

    std::filesystem::create_directories(folder);
    // For 4 x 2 pixels, 24 bytes give 3 channels and 32 give 4.
    const int channels = static_cast<int>(pixels.size()) / (width * height);
    const std::filesystem::path path = std::filesystem::path(folder) / (name + ".png");
    // stb keeps this setting between calls, so it is set for both orders.
    stbi_flip_vertically_on_write(order == RowOrder::BottomFirst);
    stbi_write_png(path.string().c_str(), width, height, channels, pixels.data(), width * channels);
}

} // namespace Testing
