#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stop_token>
#include <string>

/// Modal dialogs. Each blocks the calling thread until the user answers or `stop` is requested, and gives nothing when
/// it was cancelled, stopped or could not be shown.
namespace Platform
{

struct FileFilter
{
    std::string name;    ///< UTF-8, as the user sees it: "STL files (*.stl)".
    std::string pattern; ///< "*.stl"
};

/// Asks for a file to write in an existing folder, and for confirmation before an existing file is chosen.
/// The dialog starts with `filter` and also offers all files.
std::optional<std::filesystem::path> AskSavePath(const FileFilter& filter, std::stop_token stop = {});

struct Rgb8
{
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;

    bool operator==(const Rgb8&) const = default;
};

using CustomColors = std::array<Rgb8, 16>;

/// Asks for a colour, starting from `initial`. `customColors` are offered where the system's chooser has room for them.
std::optional<Rgb8> AskColor(Rgb8 initial, const CustomColors& customColors, std::stop_token stop = {});

} // namespace Platform
