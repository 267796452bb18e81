#pragma once

#include "Ostrel/Meshes.h"
#include "Ostrel/geometry/IndexedMesh.h"

/// The vertex layouts of drawable meshes. Fields are the attributes 0, 1, 2 and 3 in order; the words are integer
/// attributes (see Quarrix/Source/math/PackedNormal.h).
namespace Ostrel
{

/// The type of a one-word attribute. A vertex record lists those that follow its position in `kWords`.
enum class AttributeWord
{
    Float,
    Int,
    Unsigned
};

/// Tools, holders and other meshes that carry their own colours.
struct DisplayVertex
{
    glm::vec3 position{0.0f};
    uint32_t normal = 0; ///< packed; bits 30 and 31 are a tool's part class
    uint32_t colour = 0; ///< packed red, green and blue
    float value = 0.0f;  ///< the kind of part, for the tool shader

    static constexpr std::array kWords{AttributeWord::Unsigned, AttributeWord::Unsigned, AttributeWord::Float};
};
static_assert(sizeof(DisplayVertex) == 24);

/// Meshes drawn in one colour, and the overlays.
struct PackedNormalVertex
{
    glm::vec3 position{0.0f};
    uint32_t normal = 0;

    static constexpr std::array kWords{AttributeWord::Unsigned};
};
static_assert(sizeof(PackedNormalVertex) == 16);

/// The stock; normals and colours come from the per-triangle records.
struct ScalarVertex
{
    glm::vec3 position{0.0f};
    float scalar = 0.0f; ///< deviation from the target part

    static constexpr std::array kWords{AttributeWord::Float};
};
static_assert(sizeof(ScalarVertex) == 16);

/// The stock with a further word for each vertex.
struct ScalarIdVertex
{
    glm::vec3 position{0.0f};
    float scalar = 0.0f;
    uint32_t id = 0;
    uint32_t unused = 0;

    static constexpr std::array kWords{AttributeWord::Float, AttributeWord::Unsigned};
};
static_assert(sizeof(ScalarIdVertex) == 24);

/// The normal word of a display vertex: x in bits 0-9, y in 10-19, z in 20-29, each trunc((c + 1) * 511.5) taken as
/// an unsigned number and limited to 1023. So a component that truncates below zero, as a normal of more than unit
/// length can have, wraps round and takes the top value; a NaN component gives 0.
uint32_t PackDisplayNormal(const glm::vec3& normal);

/// The colour word of a display vertex: red in bits 0-7, green in 8-15, blue in 16-23, each trunc(c * 255) taken as an
/// unsigned number and limited to 255, so that -0.5 gives 255 as 1.0 does.
uint32_t PackDisplayColour(const glm::vec3& colour);

/// The packed unit normal of a counter-clockwise triangle; 0 when it has no area.
uint32_t PackFaceNormal(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);

/// Flat-shaded display vertices at scale * p + offset, one for each point; none when a triangle is incomplete.
std::vector<DisplayVertex> BuildToolMeshVertices(const TriangleSoup& soup, const glm::vec3& colour, float value,
                                                 float scale, const glm::vec3& offset);

/// The same from a host's triangle records, without an offset.
std::vector<DisplayVertex> BuildToolMeshVerticesIndexed(std::span<const SimTriangle> triangles, const glm::vec3& colour,
                                                        float value, float scale);

} // namespace Ostrel
