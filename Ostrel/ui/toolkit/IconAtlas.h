#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Ostrel
{

/// The atlas numbers. A sheet's texture unit is its number plus one.
enum class IconSheet : std::uint32_t
{
    Visibility, ///< The toolbar and its menus.
    Navigation, ///< Playback controls, check boxes and close buttons.
};
inline constexpr std::size_t kIconSheetCount = 2;

/// One icon sheet and its cells.
struct IconAtlas
{
    /// Left, top, right and bottom in texture coordinates. An unknown name has the cell at the sheet's origin.
    glm::vec4 TextureRect(std::string_view name) const;

    std::map<std::string, glm::ivec2, std::less<>> cells; ///< Top-left pixel by icon name.
    glm::ivec2 cellSize{0};
    glm::ivec2 sheetSize{0};
    std::vector<std::uint8_t> pixels; ///< Premultiplied RGBA, top row first.
};

/// Decodes a sheet that is stored in the library. A description file of its name in `descriptionFolder` replaces the
/// stored description; one that is no JSON object leaves the atlas without cells.
IconAtlas LoadIconAtlas(IconSheet sheet, const std::filesystem::path& descriptionFolder);

} // namespace Ostrel
