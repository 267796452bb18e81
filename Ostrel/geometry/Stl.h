#pragma once

#include "Ostrel/Meshes.h"
#include "Ostrel/geometry/IndexedMesh.h"

#include <filesystem>
#include <string>

namespace Ostrel
{

/// Parses an STL image of either form. Any failure gives an empty soup.
TriangleSoup ParseStl(std::span<const uint8_t> bytes);

/// Throws std::runtime_error when the image is shorter than its header says.
TriangleSoup ParseBinaryStl(std::span<const uint8_t> bytes);

/// Takes the three numbers after each "vertex", whatever the locale, and ignores all other text.
TriangleSoup ParseAsciiStl(std::span<const uint8_t> bytes);

/// Reads and parses a file named in UTF-8, or in the system's code page when the name is no UTF-8. Any failure gives
/// an empty soup.
TriangleSoup ReadStlFile(const std::string& path);

/// The binary image of a mesh. Throws std::runtime_error for incomplete triangles and for indices out of range.
std::vector<uint8_t> BuildBinaryStl(std::span<const glm::vec3> positions, std::span<const uint32_t> indices);

/// True when the whole image reached the file.
bool WriteBinaryStlFile(std::span<const glm::vec3> positions, std::span<const uint32_t> indices,
                        const std::filesystem::path& path);

/// The box of a file's triangles, infinite where a coordinate is; `failed` when there are none, one is incomplete or a
/// coordinate is not a number.
StlBounds GetStlBounds(const std::string& path);

} // namespace Ostrel
