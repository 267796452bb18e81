#pragma once

#include <algorithm>
#include <optional>
#include <span>
#include <string_view>

namespace Qrx
{

/// A file that the build compiles into the library (cmake/embed.py).
struct EmbeddedFile
{
    std::string_view name; ///< without its folder
    std::string_view bytes;
};

/// A table of embedded files, sorted by name.
using EmbeddedFiles = std::span<const EmbeddedFile>;

inline std::optional<std::string_view> FindEmbeddedFile(EmbeddedFiles files, std::string_view name)
{
    const auto file = std::ranges::lower_bound(files, name, {}, &EmbeddedFile::name);
    return file != files.end() && file->name == name ? std::optional(file->bytes) : std::nullopt;
}

} // namespace Qrx
