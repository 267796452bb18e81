/*
 * Wraps the platform's save and colour dialogs, converting between their 8-bit colours and the
 * float colours used here.
 */
#include "Ostrel/host/Dialogs.h"

#include "Ostrel/host/ColorTheme.h"
#include "Ostrel/host/Text.h"
#include "Platform/Dialogs.h"

#include <algorithm>

namespace Ostrel
{
namespace
{

constexpr Platform::Rgb8 kFixedCustomColors[] = {{45, 45, 45},   {200, 0, 0},    {140, 140, 140}, {85, 100, 189},
                                                 {85, 189, 100}, {189, 85, 171}, {200, 200, 85},  {85, 189, 171}};

Platform::Rgb8 ToBytes(const glm::vec3& color)
{
    // NaN fails the comparison and gives 0. Fractions are cut off, so 0.5 becomes 127.
    const auto toByte = [](float value)
    { return static_cast<uint8_t>(value > 0.0f ? std::min(value, 1.0f) * 255 : 0); };
    return {toByte(color.r), toByte(color.g), toByte(color.b)};
}

} // namespace

std::filesystem::path ShowSaveFileDialog(const std::string& description, const std::string& extension,
                                         std::stop_token stop)
{
    // Both "stl" and ".stl" give "*.stl", and an empty extension gives "*".
    const std::string pattern = (extension.empty() || extension.starts_with('.') ? "*" : "*.") + extension;
    std::filesystem::path path =
        Platform::AskSavePath({description + " (" + pattern + ")", pattern}, std::move(stop)).value_or("");
    if (!path.empty() && !PathToUtf8(path).ends_with(extension))
        path += ToPath(extension);
    return path;
}

glm::vec3 PickColor(const glm::vec3& initial, std::stop_token stop)
{
    Platform::CustomColors custom;
    // The stock palette follows the eight fixed colours, so `custom` needs room for sixteen.
    const auto palette = std::ranges::copy(kFixedCustomColors, custom.begin()).out;
    std::ranges::transform(CurrentTheme().stockColors, palette, ToBytes);

    const std::optional<Platform::Rgb8> picked = Platform::AskColor(ToBytes(initial), custom, std::move(stop));
    // Compared as bytes, because the dialog knows no finer steps: an initial 0.5 that the user
    // keeps would otherwise come back as 127 / 255.
    if (!picked || picked == ToBytes(initial))
        return initial;
    return ColorTheme::FromBytes(picked->red, picked->green, picked->blue);
}

} // namespace Ostrel
