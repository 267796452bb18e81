/*
 * Loads a tool mesh as a flat list of triangle corners, choosing the format by the file extension.
 * The parser for tool data takes the vertices and then the triangles off the front of one byte
 * span, and resolves the indices. It reports bad input by throwing, which the loader turns into an
 * empty list; the overload for narrow paths uses that to try the next code page.
 */
#include "Ostrel/tools/ToolMeshFile.h"

#include "Ostrel/geometry/Stl.h"
#include "Ostrel/host/Files.h"
#include "Ostrel/host/Text.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace Ostrel
{
namespace
{

constexpr std::u16string_view kToolDataExtension = u".ToolData";

struct ToolDataVertex
{
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec3 colour;
    float gloss;
};
// Records are copied from the file byte for byte, so ten floats must fill 40 bytes without
// padding.
static_assert(sizeof(ToolDataVertex) == 40);

using ToolDataTriangle = std::array<uint32_t, 3>;

/// Takes a u32 count and as many records off the front of `bytes`. Allocates nothing that the file does not hold.
template <typename Record>
std::vector<Record> TakeRecords(std::span<const uint8_t>& bytes)
{
    uint32_t count = 0;
    if (bytes.size() < sizeof(count))
        throw std::runtime_error("The count is missing");
    std::memcpy(&count, bytes.data(), sizeof(count));
    // The caller's span moves on, so the next call starts at the following count.
    bytes = bytes.subspan(sizeof(count));

    // Dividing avoids the overflow that multiplying a huge count could cause. With 100 bytes left
    // and records of 40, a count of 2 passes and 3 throws, before anything is allocated.
    if (count > bytes.size() / sizeof(Record))
        throw std::runtime_error("Records are missing");
    std::vector<Record> records(count);
    const size_t size = count * sizeof(Record);
    std::copy_n(bytes.data(), size, reinterpret_cast<uint8_t*>(records.data()));
    bytes = bytes.subspan(size);
    return records;
}

std::vector<DisplayVertex> ParseToolData(std::span<const uint8_t> bytes, float scale, const glm::vec3& offset)
{
    std::vector<DisplayVertex> vertices;
    for (const ToolDataVertex& vertex : TakeRecords<ToolDataVertex>(bytes))
        vertices.push_back({scale * vertex.position + offset, PackDisplayNormal(vertex.normal),
                            PackDisplayColour(vertex.colour), vertex.gloss});

    // The triangle count has to be present even if it is zero; a file that ends after its vertices
    // throws.
    const std::vector<ToolDataTriangle> triangles = TakeRecords<ToolDataTriangle>(bytes);
    if (triangles.empty())
    {
        // Lists get joined, and an incomplete triangle would garble all that follows it.
        vertices.resize(vertices.size() / 3 * 3);
        return vertices;
    }

    std::vector<DisplayVertex> corners;
    for (const ToolDataTriangle& triangle : triangles)
    {
        // An index past the vertices throws here, so one bad triangle discards the whole file.
        for (const uint32_t index : triangle)
            corners.push_back(vertices.at(index));
    }
    return corners;
}

} // namespace

std::vector<DisplayVertex> LoadToolMeshFile(std::u16string_view path, const glm::vec3& colour, float gloss, float scale,
                                            const glm::vec3& offset)
{
    try
    {
        const std::vector<uint8_t> bytes = ReadFileBytes(ToPath(path));
        // The comparison is case-sensitive, and any other spelling is read as STL. `colour` and
        // `gloss` matter only for STL.
        if (path.size() > kToolDataExtension.size() && path.ends_with(kToolDataExtension))
            return ParseToolData(bytes, scale, offset);
        return BuildToolMeshVertices(ParseStl(bytes), colour, gloss, scale, offset);
    }
    catch (const std::exception&)
    {
        return {};
    }
}

std::vector<DisplayVertex> LoadToolMesh(std::string_view path, const glm::vec3& colour, float gloss, float scale,
                                        const glm::vec3& offset)
{
    // An empty result counts as a failure, so a file that opens but holds no triangles is also
    // tried under the second code page.
    for (const CodePage codePage : {CodePage::Utf8, CodePage::Ansi})
    {
        std::vector<DisplayVertex> vertices =
            LoadToolMeshFile(MultiByteToWide(path, codePage), colour, gloss, scale, offset);
        if (!vertices.empty())
            return vertices;
    }
    return {};
}

} // namespace Ostrel
